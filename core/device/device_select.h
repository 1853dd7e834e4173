// Making the current device definition the working device, and choosing
// its programming routine.
#pragma once

namespace rw {

struct Context;

// Builds the DeviceSetup of the current RomDef from its category row, its
// retry, multiplier and pulse width and the voltage table, and the read Vcc
// code. An undefined voltage is reported and its code left at -1; the
// selection stands. 0, or -1 when the definition names no category row or
// no pulse width of the lists: then the device is reported and left
// unselected, DeviceSetup unchanged.
int device_select(Context& cx);

// Installs the programming routine of the current category class. status
// is the result of the step that chose the device (negative: none found).
// 0, or -1 after a report.
int algorithm_select(Context& cx, int status);

}  // namespace rw

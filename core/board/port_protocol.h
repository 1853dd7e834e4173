// The primitive port sequences: address latches, data bus, power-down.
#pragma once

#include <cstdint>

namespace rw {

struct Context;

// Fills address bytes 0-2 from a device address and applies the category's
// strobe and hold bits (class 7 copies A14 to A15). No port access.
int addr_set(Context& cx, int32_t address);
// Writes address bytes 0-2 to the latches.
int addr_out(Context& cx);
// Drives d0 (D0-D7) and d1 (D8-D15) on the device data bus.
int data_out(Context& cx, int16_t d0, int16_t d1);
// Clears the control and power latches.
int board_off(Context& cx);

// Writes the control latch from its copy.
void control_out(Context& cx);

}  // namespace rw

// The serial DAC that sets the supply voltages: channel 3 Vcc, 4 and 5 Vpp.
#pragma once

#include <cstdint>

namespace rw {

struct Context;

// The supply a DAC code gives at the part: 100 mV a step (VC.CFG holds
// volts x 10). The one place the board's scale is written down.
constexpr int32_t dac_code_mv(int code) { return code * 100; }

// Shifts a 4-bit channel (least significant bit first) and an 8-bit value
// (most significant bit first) on port C and strobes the load line. Only the
// low 8 bits of the value are sent. Returns 0.
int dac_write(Context& cx, int channel, int value);

}  // namespace rw

// Bringing the part in the socket into programming or reading mode, and the
// read of one location. Power-down is board_off (port_protocol.h).
#pragma once

#include <cstdint>

namespace rw {

struct Context;

// The part's data sheet row (part_datasheet.h) decides what it may take: a
// device whose supplies (its DAC codes in volts) or pulse width lie outside
// the ranges for programming (or reading) is refused, with the reason
// noted and recorded (Cause::part_ranges), and false. Touches no port; both
// power-ups ask it first, and an operation that programs asks it before its
// first power-up of any kind.
bool within_ranges(Context& cx, bool programming);

// Programming mode: programming Vcc and Vpp on the DACs, every socket switch
// of the category closed. Leaves address 0 on the latches, the PPI in mode
// 80h, CE and OE inactive and pulse_code as the remembered timer code.
// Refuses (-1, board left off) when a voltage of the device is undefined or
// outside the part's ranges (within_ranges), or when the board timer does
// not answer.
int power_up_write(Context& cx);

// Reading mode: reading Vcc, the Vpp paths open. Leaves address 0 on the
// latches, CE and OE inactive and timer code 12h remembered. -1 as above.
int power_up_read(Context& cx);

// Reads the location on the latches: d_lo from D0-D7, d_hi from D8-D15.
// Returns 0, or -1 when the board timer does not answer.
int rom_read1(Context& cx, int16_t& d_lo, int16_t& d_hi);

}  // namespace rw

// Programming one device address with the installed programming routine.
#pragma once

#include <cstdint>

namespace rw {

struct Context;

// Programs d0 (and d1 on a word-wide device) at device address one_address:
// pulses of one period until the location reads back right or retry pulses
// were given, then an over-programming pulse of tries x mul periods. A
// negative d0 or d1 is programmed as FFh and not compared. Returns 0, or -1
// after reporting the failed location (three lines). With no programming
// routine installed it reports that and touches nothing.
int rom_write1(Context& cx);

// The three alert lines of a location that did not take its data: its
// device address, the bytes read back last (b0, b1) and the bytes wanted
// (d0, d1, after the FFh substitution).
void report_not_written(Context& cx, int32_t address, int16_t b0, int16_t b1, int16_t d0,
                        int16_t d1);

}  // namespace rw

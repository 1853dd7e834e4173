// Programming one device address with the installed programming routine.
#pragma once

namespace rw {

struct Context;

// Programs d0 (and d1 on a word-wide device) at device address one_address:
// pulses of one period until the location reads back right or retry pulses
// were given, then an over-programming pulse of tries x mul periods. A
// negative d0 or d1 is programmed as FFh and not compared. Returns 0, or -1
// after reporting the failed location (three lines). With no programming
// routine installed it reports that and touches nothing.
int rom_write1(Context& cx);

}  // namespace rw

// The elapsed-time display of the long operations: time_start before the
// transfer, time_show after it. Only minutes, seconds and hundredths of the
// clock are used, so a run of an hour or more shows modulo one hour.
#pragma once

#include "core/base/services/clock.h"

namespace rw {

struct Context;

// Reads cx.clock into reading; returns 0.
int time_get(Context& cx, ClockReading& reading);

// Remembers the present time in cx.stopwatch_start; returns 0.
int time_start(Context& cx);

// Posts the time line (Label::time_line: minutes, seconds, hundredths) with
// the time since time_start
// (normal tone; romwriter_tty prints it without a line end); returns 0.
int time_show(Context& cx);

}  // namespace rw

// The board's interval timer at DEh: every programming pulse and every delay.
#pragma once

#include <cstdint>

namespace rw {

struct Context;

// Nominal length of one period of a timer code in nanoseconds; -1 for a
// mantissa code 0, whose length is the board's own.
int64_t timer_period_ns(uint8_t code);

// Each returns 0, or -1 when the board does not answer (cx.board.timer_failed).
int timer_code_set(Context& cx, uint8_t code);
int timer_run(Context& cx);
int timer_run_n(Context& cx, int16_t n);
int timer_wait(Context& cx, uint8_t code);

}  // namespace rw

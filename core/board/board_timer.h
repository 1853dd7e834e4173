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

// One period of a timer code that bounds other work: started when made
// (armed, then the start bit), then read between the steps of that work.
// As in every wait, the first four reads of DEh after the start are
// discarded. A board that never ends the period is given up on after its
// length plus the grace, in host time, and reported as in every wait.
class TimerPeriod {
 public:
  TimerPeriod(Context& cx, uint8_t code);
  // 1 once the period has ended, 0 while it runs, -1 when the board does
  // not answer.
  int poll();

 private:
  Context& cx_;
  uint8_t code_;
  int reads_ = 0;
  int64_t start_ns_ = 0;  // host time of the start (steady clock)
};

}  // namespace rw

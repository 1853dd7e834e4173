/*
 * Starts the interval timer through its port and polls the same port until the done bit appears.
 * timer_run and timer_run_n use the code stored by timer_code_set, timer_wait takes its own code
 * and leaves the stored one alone, and TimerPeriod lets the caller work while a period runs. They
 * share the timer_failed flag: once a wait gives up, later starts and polls return without
 * touching the board.
 */
#include "core/board/board_timer.h"

#include <chrono>

#include "core/base/services/board_port.h"
#include "core/base/services/front_end.h"
#include "core/base/services/message.h"
#include "core/base/state/context.h"
#include "core/board/board_ports.h"

namespace rw {

namespace {

// The same bit starts a period when written and reports its end when read.
constexpr uint8_t kStart = 0x01;

uint8_t with_start(uint8_t code) { return static_cast<uint8_t>(code | kStart); }
uint8_t without_start(uint8_t code) { return static_cast<uint8_t>(code & ~kStart); }

// A board that does not answer is a failure of the operation.
void report_dead_timer(Context& cx) {
  post(cx, {"Board timer does not answer ", LineEnd::newline}, Tone::alert);
  cx.outcome.fail(Cause::board_no_answer, "the board timer does not answer");
}

// Four discarded reads, then read DEh until the done bit is 1. A board that
// never sets it (absent, unpowered) is given the period's length plus a
// generous grace in host time.
int wait_done(Context& cx, uint8_t code) {
  BoardPort& p = *cx.port;
  for (int i = 0; i < 4; ++i) (void)p.in(kTimerPort);
  if (p.in(kTimerPort)&kStart) return 0;
  using Clock = std::chrono::steady_clock;
  // A code without a nominal length is allowed one second before the grace is added.
  const int64_t period = timer_period_ns(code);
  const auto limit = std::chrono::nanoseconds(period > 0 ? period : 1'000'000'000) +
                     std::chrono::milliseconds(cx.board.timer_grace_ms);
  const auto start = Clock::now();
  for (uint32_t polls = 1;; ++polls) {
    if (p.in(kTimerPort)&kStart) return 0;
    // The host clock is looked at once in 256 polls, so the other polls cost little more than a
    // port read.
    if ((polls & 0xFF) == 0 && Clock::now() - start > limit) break;
  }
  cx.board.timer_failed = true;
  report_dead_timer(cx);
  return -1;
}

// The host's steady clock in nanoseconds.
int64_t host_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

TimerPeriod::TimerPeriod(Context& cx, uint8_t code) : cx_(cx), code_(code) {
  if (cx.board.timer_failed) return;
  cx.port->out(kTimerPort, without_start(code));
  cx.port->out(kTimerPort, with_start(code));
  start_ns_ = host_ns();
}

int TimerPeriod::poll() {
  if (cx_.board.timer_failed) return -1;
  const bool done = (cx_.port->in(kTimerPort)&kStart) != 0;
  // Counts the read whether or not the done bit was set, so an early done bit is ignored until the
  // fifth poll.
  if (++reads_ <= 4) return 0;  // discarded, as after every start
  if (done) return 1;
  if ((reads_ & 0xFF) == 0) {
    const int64_t period = timer_period_ns(code_);
    const int64_t limit =
        (period > 0 ? period : 1'000'000'000) + int64_t{cx_.board.timer_grace_ms} * 1'000'000;
    if (host_ns() - start_ns_ > limit) {
      cx_.board.timer_failed = true;
      report_dead_timer(cx_);
      return -1;
    }
  }
  return 0;
}

int64_t timer_period_ns(uint8_t code) {
  // Mantissa codes 1-7 in tenths of a unit: 5, 1, 1.5, 2, 2.5, 3, 6.
  constexpr int64_t kMantissaTenths[8] = {-1, 50, 10, 15, 20, 25, 30, 60};
  // For code 26h the mantissa is 3, or 15 tenths, and the decade 2, or 100 us, which gives 150 us.
  const int mantissa = (code >> 1) & 7;
  if (mantissa == 0) return -1;
  int64_t unit_ns = 1000;  // decade 0: 1 us
  for (int d = (code >> 4) & 7; d > 0; --d) unit_ns *= 10;
  return kMantissaTenths[mantissa] * unit_ns / 10;
}

int timer_code_set(Context& cx, uint8_t code) {
  cx.board.timer_code = code;
  return 0;
}

int timer_run(Context& cx) {
  if (cx.board.timer_failed) return -1;
  const uint8_t code = cx.board.timer_code;
  cx.port->out(kTimerPort, with_start(code));
  return wait_done(cx, code);
}

int timer_run_n(Context& cx, int16_t n) {
  // The first period runs before n is looked at, so an n of 0 still gives one; an n of 3 adds two
  // rounds of the loop.
  if (timer_run(cx) != 0) return -1;
  const uint8_t code = cx.board.timer_code;
  for (int16_t i = 1; i < n; ++i) {
    cx.port->out(kTimerPort, without_start(code));
    cx.port->out(kTimerPort, without_start(code));
    cx.port->out(kTimerPort, with_start(code));
    if (wait_done(cx, code) != 0) return -1;
  }
  return 0;
}

int timer_wait(Context& cx, uint8_t code) {
  if (cx.board.timer_failed) return -1;
  cx.port->out(kTimerPort, without_start(code));
  cx.port->out(kTimerPort, with_start(code));
  return wait_done(cx, code);
}

}  // namespace rw

// The simulated board timer. Writing a code with the start bit clear and then
// set starts one period; reading gives the done bit. Time is virtual: a
// period advances the virtual clock by its length and is done at once. In
// real-time mode the read that finds the period done waits until it has also
// passed on the host: the program sees the same reads in both modes, so the
// board's virtual clock (the device time) does not depend on the mode.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

namespace rw {

// The length the simulated board gives a timer code; a mantissa code 0
// (outside the table, e.g. 30h) counts as 10 units of its decade.
int64_t sim_period_ns(uint8_t code);

class SimTimer {
 public:
  SimTimer(bool realtime, bool dead) : realtime_(realtime), dead_(dead) {}

  // Returns the length of the period it started, or -1.
  int64_t write(uint8_t code) {
    const bool start = (code & 1) && !(last_ & 1);
    last_ = code;
    if (!start) return -1;
    const int64_t length = sim_period_ns(code);
    virtual_ns_ += length;
    if (realtime_) deadline_ = std::chrono::steady_clock::now() + std::chrono::nanoseconds(length);
    return length;
  }
  // The done bit, read once the period is over on the virtual clock.
  uint8_t read() const {
    if (dead_) return 0;
    if (realtime_) wait_for_deadline();
    return 1;
  }
  int64_t virtual_ns() const { return virtual_ns_; }

 private:
  // Sleeps through most of what is left of the period, then spins for the
  // last stretch, where a sleep would overshoot.
  void wait_for_deadline() const {
    using std::chrono::steady_clock;
    constexpr auto kSpin = std::chrono::milliseconds(2);
    for (auto now = steady_clock::now(); now < deadline_; now = steady_clock::now()) {
      if (deadline_ - now > kSpin) std::this_thread::sleep_for(deadline_ - now - kSpin / 2);
    }
  }

  bool realtime_;
  bool dead_;
  uint8_t last_ = 0;
  int64_t virtual_ns_ = 0;
  std::chrono::steady_clock::time_point deadline_{};
};

}  // namespace rw

// The clock read by the stopwatch: minutes, seconds and hundredths of the
// time of day. Behind an interface so that tests can set the time.
#pragma once

namespace rw {

struct ClockReading {
  int minutes = 0;     // 0-59
  int seconds = 0;     // 0-59
  int hundredths = 0;  // 0-99
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual ClockReading now() = 0;
};

}  // namespace rw

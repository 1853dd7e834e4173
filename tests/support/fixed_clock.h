// A clock for tests: reads whatever the test has set.
#pragma once

#include "core/base/services/clock.h"

namespace rw::test {

class FixedClock : public Clock {
 public:
  ClockReading reading;
  void set(int minutes, int seconds, int hundredths) { reading = {minutes, seconds, hundredths}; }
  ClockReading now() override { return reading; }
};

}  // namespace rw::test

// The real clock: the local time of day.
#pragma once

#include "core/base/services/clock.h"

namespace rw {

class SystemClock : public Clock {
 public:
  ClockReading now() override;
};

}  // namespace rw

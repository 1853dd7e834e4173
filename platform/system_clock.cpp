/*
 * Reads the system's real-time clock and converts it to local minutes, seconds and hundredths.
 */
#include "platform/system_clock.h"

#include <ctime>

namespace rw {

ClockReading SystemClock::now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  localtime_r(&ts.tv_sec, &local);
  ClockReading r;
  r.minutes = local.tm_min;
  r.seconds = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
  // Nanoseconds are cut, not rounded: 987,654,321 gives 98, so the result stays within 0 to 99.
  r.hundredths = static_cast<int>(ts.tv_nsec / 10000000);
  return r;
}

}  // namespace rw

#include "core/base/services/stopwatch.h"

#include <cstdint>

#include "core/base/services/front_end.h"
#include "core/base/services/message.h"
#include "core/base/state/context.h"
#include "core/base/text/sjis.h"
#include "core/base/text/strf.h"

namespace rw {
namespace {

int32_t hundredths_of_hour(const ClockReading& r) {
  return (static_cast<int32_t>(r.minutes) * 60 + r.seconds) * 100 + r.hundredths;
}

constexpr int32_t kHourHundredths = 360000;

}  // namespace

int time_get(Context& cx, ClockReading& reading) {
  reading = cx.clock->now();
  return 0;
}

int time_start(Context& cx) {
  ClockReading r;
  time_get(cx, r);
  cx.stopwatch_start = hundredths_of_hour(r);
  return 0;
}

int time_show(Context& cx) {
  ClockReading r;
  time_get(cx, r);
  int32_t elapsed = hundredths_of_hour(r) - cx.stopwatch_start;
  if (elapsed < 0) elapsed += kHourHundredths;
  const int hundredths = static_cast<int>(elapsed % 100);
  elapsed /= 100;
  const int seconds = static_cast<int>(elapsed % 60);
  elapsed /= 60;
  const int minutes = static_cast<int>(elapsed % 60);
  const std::string text =
      sjis(strf("time  %3d 分  %2d 秒  %2d (1/100) ", minutes, seconds, hundredths));
  post(cx, {text, LineEnd::none}, Tone::normal);  // in line mode the next message goes on here
  return 0;
}

}  // namespace rw

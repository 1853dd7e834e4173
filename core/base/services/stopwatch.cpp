#include "core/base/services/stopwatch.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/base/services/front_end.h"
#include "core/base/services/message.h"
#include "core/base/state/context.h"
#include "core/base/text/labels.h"
#include "core/base/text/sjis.h"
#include "core/base/text/strf.h"

namespace rw {
namespace {

int32_t hundredths_of_hour(const ClockReading& r) {
  return (static_cast<int32_t>(r.minutes) * 60 + r.seconds) * 100 + r.hundredths;
}

constexpr int32_t kHourHundredths = 360000;

// The time line with its "%Nd" places filled by the values in order, each
// right-justified in N cells (the line comes from the text table, so it is
// no format the compiler can check).
std::string fill_numbers(std::string_view line, std::initializer_list<int> values) {
  std::string out;
  auto value = values.begin();
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '%' && i + 2 < line.size() && line[i + 1] >= '1' && line[i + 1] <= '9' &&
        line[i + 2] == 'd' && value != values.end()) {
      out += strf("%*d", line[i + 1] - '0', *value++);
      i += 2;
      continue;
    }
    out += line[i];
  }
  return out;
}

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
      sjis(fill_numbers(label_utf8(cx.lang, Label::time_line), {minutes, seconds, hundredths}));
  post(cx, {text, LineEnd::none}, Tone::normal);  // in line mode the next message goes on here
  return 0;
}

}  // namespace rw

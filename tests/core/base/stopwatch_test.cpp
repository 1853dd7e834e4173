/*
 * Checks the elapsed-time message and the clock readings behind it. A settable clock and a
 * recording front end are hung on a Context; time_start is called under one reading, time_show
 * under a later one, and the recorded events are compared. The start has to be taken before the
 * reading is replaced, as the message shows the difference of the two. The system clock is checked
 * separately.
 */
#include "core/base/services/stopwatch.h"

#include <gtest/gtest.h>

#include "core/base/state/context.h"
#include "core/base/text/sjis.h"
#include "support/fake_front_end.h"
#include "support/fixed_clock.h"

namespace rw {
namespace {

struct StopwatchCase {
  ClockReading start;
  ClockReading end;
  const char* shown;
};

TEST(Stopwatch, ShowsTheTimeSinceStartModuloOneHour) {
  // Hundredths borrow from the seconds: 0:00.99 to 2:05.00 is 2 min 4 s 01. An end before the
  // start wraps round the hour: 30:00.00 to 29:59.99 gives 59:59.99.
  const StopwatchCase cases[] = {
      // 12:59:58.50 -> 13:00:03.25: the hour is not read, so the minutes wrap.
      {{59, 58, 50}, {0, 3, 25}, "time    0 分   4 秒  75 (1/100) "},
      {{10, 0, 0}, {10, 0, 0}, "time    0 分   0 秒   0 (1/100) "},
      {{0, 0, 99}, {2, 5, 0}, "time    2 分   4 秒   1 (1/100) "},
      {{30, 0, 0}, {29, 59, 99}, "time   59 分  59 秒  99 (1/100) "},
  };
  for (Program p : {Program::romwriter, Program::romwriter_tty}) {
    for (const auto& c : cases) {
      // Built anew for each case, so events holds one message only.
      Context cx(p);
      test::FixedClock clock;
      test::FakeFrontEnd fe(cx);
      cx.clock = &clock;
      cx.fe = &fe;
      clock.reading = c.start;
      EXPECT_EQ(time_start(cx), 0);
      clock.reading = c.end;
      EXPECT_EQ(time_show(cx), 0);
      EXPECT_EQ(fe.events, std::vector<std::string>{"msg:" + sjis(c.shown)}) << c.shown;
    }
  }
}

// In English the numbers stand in the same cells; only the words differ.
TEST(Stopwatch, InEnglishTheNumbersKeepTheirCells) {
  const StopwatchCase cases[] = {
      {{0, 0, 99}, {2, 5, 0}, "time    2 min  4 sec  1 (1/100) "},
      {{30, 0, 0}, {29, 59, 99}, "time   59 min 59 sec 99 (1/100) "},
  };
  for (const auto& c : cases) {
    Context cx(Program::romwriter_tty);
    cx.lang = Lang::en;
    test::FixedClock clock;
    test::FakeFrontEnd fe(cx);
    cx.clock = &clock;
    cx.fe = &fe;
    clock.reading = c.start;
    time_start(cx);
    clock.reading = c.end;
    time_show(cx);
    // ASCII keeps its bytes in Shift-JIS, so the text is compared unconverted.
    EXPECT_EQ(fe.events, std::vector<std::string>{std::string("msg:") + c.shown});
  }
}

TEST(Stopwatch, TimeGetReadsTheClock) {
  Context cx(Program::romwriter_tty);
  test::FixedClock clock;
  cx.clock = &clock;
  clock.set(12, 34, 56);
  ClockReading r;
  EXPECT_EQ(time_get(cx, r), 0);
  EXPECT_EQ(r.minutes, 12);
  EXPECT_EQ(r.seconds, 34);
  EXPECT_EQ(r.hundredths, 56);
}

}  // namespace
}  // namespace rw

#include "platform/system_clock.h"

namespace rw {
namespace {

// Real time cannot be foreseen, so only the bounds of each field are checked.
TEST(SystemClock, ReadsMinutesSecondsAndHundredthsInRange) {
  SystemClock clock;
  for (int i = 0; i < 3; ++i) {
    const ClockReading r = clock.now();
    EXPECT_GE(r.minutes, 0);
    EXPECT_LE(r.minutes, 59);
    EXPECT_GE(r.seconds, 0);
    EXPECT_LE(r.seconds, 59);
    EXPECT_GE(r.hundredths, 0);
    EXPECT_LE(r.hundredths, 99);
  }
}

}  // namespace
}  // namespace rw

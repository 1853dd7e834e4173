/*
 * Checks how a pair of indices, tpals for the mantissa and kpals for the decade, becomes a
 * six-character width text and a timer code. Fixed examples pin the codes, a double loop compares
 * the text of every pair with a computed width, and the last test probes indices outside the
 * lists.
 */
#include "core/device/pulse_width.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace rw {
namespace {

TEST(PulseWidth, TextsAndTimerCodes) {
  struct Case {
    int tpals, kpals;
    const char* text;
    int code;
  };
  // The high hex digit of the code is kpals, but the low one does not rise with tpals: index 0
  // gives 4, index 5 gives 2 and index 6 gives E.
  for (const Case& c :
       {Case{5, 4, "50ms  ", 0x42}, Case{0, 0, "1us   ", 0x04}, Case{0, 2, "100us ", 0x24},
        Case{0, 3, "1ms   ", 0x34}, Case{3, 3, "2.5ms ", 0x3A}, Case{6, 7, "60s   ", 0x7E},
        Case{1, 0, "1.5us ", 0x06}, Case{1, 1, "15us  ", 0x16}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(pulse_width_text(c.tpals, c.kpals), c.text);
    EXPECT_EQ(pulse_code_of(c.tpals, c.kpals), c.code);
  }
}

// Every width text is the mantissa times the decade, written with the unit
// of its decade group.
TEST(PulseWidth, EveryTextIsMantissaTimesDecade) {
  const double mantissa[] = {1, 1.5, 2, 2.5, 3, 5, 6};
  const char* unit[] = {"us", "us", "us", "ms", "ms", "ms", "s", "s"};
  const double scale[] = {1, 10, 100, 1, 10, 100, 1, 10};
  for (int k = 0; k < kKpalsCount; ++k) {
    for (int t = 0; t < kTpalsCount; ++t) {
      char buf[16];
      // %g drops needless zeros: indices 1 and 1 give 1.5 * 10, printed as "15us" and then padded
      // to six characters.
      std::snprintf(buf, sizeof buf, "%g%s", mantissa[t] * scale[k], unit[k]);
      std::string expect = buf;
      expect.resize(6, ' ');
      EXPECT_EQ(pulse_width_text(t, k), expect) << t << " " << k;
      const std::string menu = std::string(tpals_text(t)) + std::string(kpals_text(k));
      EXPECT_EQ(menu.size(), 10u);
    }
  }
}

TEST(PulseWidth, IndicesOutsideTheListsGiveNoTextOrCode) {
  EXPECT_EQ(pulse_code_of(7, 0), -1);
  EXPECT_EQ(pulse_code_of(0, 8), -1);
  EXPECT_EQ(pulse_code_of(-1, 0), -1);
  EXPECT_EQ(pulse_width_text(6, 8), "??????");
  EXPECT_EQ(tpals_text(9).size(), 5u);
}

}  // namespace
}  // namespace rw

// The window check: rounding to whole read elements before cutting at the
// end of the source, and the refusals.
#include <gtest/gtest.h>

#include "core/base/state/context.h"
#include "core/job/operations/operations.h"
#include "support/fake_front_end.h"

namespace rw {
namespace {

struct ClipCase {
  int32_t maxad1b;
  int32_t top;
  int32_t total;
  int16_t elmnt_rd;  // 1, 2 or 4 (mask elmnt_rd - 1)
  int32_t end;       // expected result
  int32_t clipped;   // expected total_ad_n afterwards (when end >= 0)
};

TEST(ClipWindow, RoundsThenCutsAtTheEndOfTheSource) {
  const ClipCase cases[] = {
      {0x7FFF, 0x7FF0, 0x40000000, 1, 0x8000, 0x10},  // cut at the device end
      {0x7FFF, 0x100, 7, 4, 0x108, 8},                // E0: rounded up to 8
      {0x7FFF, 0x7FFE, 7, 4, 0x8000, 2},              // rounded, then cut: part element left
      {0x1FFFF, 0, 0x40000000, 2, 0x20000, 0x20000},  // 16-bit device
      {0x3FFFFFFF, 0x3FFFFFF0, 0x7FFFFFFF, 4, 0x40000000, 0x10},  // no 32-bit wrap
      {0x7FFF, 0x7FFF, 0, 1, 0x7FFF, 0},                          // empty window
  };
  for (const ClipCase& c : cases) {
    Context cx(Program::romwriter_tty);
    test::FakeFrontEnd fe(cx);
    cx.fe = &fe;
    cx.job.maxad1b = c.maxad1b;
    cx.job.top_adrs = c.top;
    cx.job.total_ad_n = c.total;
    cx.job.elmnt_rd = c.elmnt_rd;
    cx.job.elmnt_rd_msk = static_cast<int16_t>(c.elmnt_rd - 1);
    EXPECT_EQ(clip_window(cx), c.end) << std::hex << c.top << " " << c.total;
    EXPECT_EQ(cx.job.total_ad_n, c.clipped) << std::hex << c.top << " " << c.total;
    EXPECT_EQ(cx.job.job_error, 0);
    EXPECT_TRUE(fe.messages().empty());
  }
}

TEST(ClipWindow, RefusesAWindowOutsideTheSource) {
  for (int32_t top : {0x8000, -1}) {
    Context cx(Program::romwriter_tty);
    test::FakeFrontEnd fe(cx);
    cx.fe = &fe;
    cx.job.maxad1b = 0x7FFF;
    cx.job.top_adrs = top;
    cx.job.total_ad_n = 0x10;
    cx.job.elmnt_rd = 1;
    EXPECT_EQ(clip_window(cx), -1);
    EXPECT_EQ(cx.job.job_error, -1);
    EXPECT_EQ(fe.messages(), std::vector<std::string>{"msg:Top address over \n"});
  }
  // An earlier failure: nothing is checked or said.
  Context cx(Program::romwriter);
  test::FakeFrontEnd fe(cx);
  cx.fe = &fe;
  cx.job.job_error = -1;
  EXPECT_EQ(clip_window(cx), -1);
  EXPECT_TRUE(fe.events.empty());
}

}  // namespace
}  // namespace rw

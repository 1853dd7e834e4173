// A refused alignment text leaves the alignment in force as it was, in both
// programs: neither the job nor the saved configuration may keep a code that
// was refused.
#include <gtest/gtest.h>

#include "core/base/state/context.h"
#include "core/job/alignment.h"
#include "support/message_front_end.h"

namespace rw {
namespace {

std::array<int16_t, 11> values(const JobParams& j) {
  return {j.rom_width, j.elmnt_rd, j.elmnt_rd_msk, j.elmnt_wt, j.rd_pos,  j.wt_pos,
          j.invert,    j.almnt[0], j.almnt[1],     j.almnt[2], j.almnt[3]};
}

TEST(AlignmentRefusal, RefusedTextKeepsThePreviousValues) {
  for (Program p : {Program::romwriter, Program::romwriter_tty}) {
    Context cx{p};
    test::MessageFrontEnd fe;
    cx.fe = &fe;
    ASSERT_EQ(set_alignment(cx, "E1"), 0);  // 242201: 16-bit device, bytes swapped
    const auto before = values(cx.job);
    // Out-of-range digits (set before the range check), a short code, a
    // mode letter with a bad digit, and a code only the derivation refuses.
    for (const char* text : {"909999", "12", "D2", "111001", "221000"}) {
      EXPECT_EQ(set_alignment(cx, text), -1) << text;
      EXPECT_EQ(values(cx.job), before) << text;
    }
  }
}

}  // namespace
}  // namespace rw

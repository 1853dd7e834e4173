// Alignment codes that pass the digit checks but would make the engine take a
// byte from outside the read element.
#include <gtest/gtest.h>

#include "core/base/state/context.h"
#include "core/job/alignment.h"
#include "support/message_front_end.h"

namespace rw {
namespace {

TEST(AlignmentFault, InvertOnOneByteReadElementIsRefusedAndKeepsTheMap) {
  Context cx{Program::romwriter_tty};
  test::MessageFrontEnd fe;
  cx.fe = &fe;
  ASSERT_EQ(set_alignment(cx, "C"), 0);
  const auto before = cx.job.almnt;
  // 111001 and 112011 would feed sink bytes from byte 1 of a one-byte element.
  for (const char* code : {"111001", "112001", "112011", "114031"}) {
    EXPECT_EQ(set_alignment(cx, code), -1) << code;
    EXPECT_EQ(cx.job.almnt, before) << code;
  }
  // Swapping inside even-sized elements stays allowed.
  EXPECT_EQ(set_alignment(cx, "121101"), 0);
  EXPECT_EQ(cx.job.almnt[0], 0);
  EXPECT_EQ(set_alignment(cx, "242001"), 0);
}

}  // namespace
}  // namespace rw

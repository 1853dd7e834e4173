#include "core/base/text/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace rw {
namespace {

// The bounds of each lead byte: the first and last well-formed sequence and
// the ill-formed ones just past them (an overlong form, a surrogate, past
// U+10FFFF, a sequence cut short, a stray continuation byte).
TEST(Utf8Text, EachLeadByteTakesOnlyItsWellFormedSequences) {
  struct Case {
    std::string bytes;
    std::size_t length;
    uint32_t code_point;
  };
  const Case cases[] = {
      {"\x7f", 1, 0x7F},
      {"\x80", 0, 0},      // a continuation byte alone
      {"\xc1\xbf", 0, 0},  // overlong U+007F
      {"\xc2\x80", 2, 0x80},
      {"\xdf\xbf", 2, 0x7FF},
      {"\xc2\x41", 0, 0},      // no continuation
      {"\xe0\x9f\xbf", 0, 0},  // overlong U+07FF
      {"\xe0\xa0\x80", 3, 0x800},
      {"\xed\x9f\xbf", 3, 0xD7FF},
      {"\xed\xa0\x80", 0, 0},  // a surrogate
      {"\xee\x80\x80", 3, 0xE000},
      {"\xef\xbf\xbf", 3, 0xFFFF},
      {"\xe3\x81", 0, 0},          // cut short
      {"\xf0\x8f\xbf\xbf", 0, 0},  // overlong U+FFFF
      {"\xf0\x90\x80\x80", 4, 0x10000},
      {"\xf4\x8f\xbf\xbf", 4, 0x10FFFF},
      {"\xf4\x90\x80\x80", 0, 0},  // past U+10FFFF
      {"\xf5\x80\x80\x80", 0, 0},
      {"\xff", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(utf8_char_length(c.bytes, 0), c.length);
    if (c.length > 0) {
      EXPECT_EQ(utf8_code_point(c.bytes, 0, c.length), c.code_point);
    }
    EXPECT_EQ(is_utf8(c.bytes), c.length == c.bytes.size());
  }
}

TEST(Utf8Text, AVisibleNameKeepsItsLineWhole) {
  EXPECT_EQ(visible_name("A\nB\rC\tD\x1b[2J\x7f"
                         "E"),
            "A\\nB\\rC\\tD\\x1b[2J\\x7fE");
  // The second byte of a Shift-JIS character may be 5Ch: it stays.
  EXPECT_EQ(visible_name("\x83\x5c.BIN"), "\x83\x5c.BIN");
}

}  // namespace
}  // namespace rw

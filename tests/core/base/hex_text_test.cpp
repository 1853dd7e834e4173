/*
 * Checks conversions between numbers and hex text, including the results for bad digits, overflow
 * and narrow widths.
 */
#include "core/base/text/hex_text.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

struct HstolCase {
  const char* text;
  int count;
  int32_t value;
};

// The count includes the minus sign, so "-10" gives 3. Nine digits keep the low 32 bits, and a bad
// digit returns -1 but still stores the value read before it, 0x12 for "12G".
TEST(HexText, HstolTable) {
  const HstolCase cases[] = {
      {"1f", 2, 31},
      {"1F", 2, 31},
      {"-10", 3, -16},
      {"", 0, 0},
      {"123456789", 9, 0x23456789},
      {"12G", -1, 0x12},
      {"FFFFFFFF", 8, -1},
      {"40000000", 8, 0x40000000},
  };
  for (const auto& c : cases) {
    // No row expects 77, so the 0 for the empty text shows that hstol stored it.
    int32_t v = 77;
    EXPECT_EQ(hstol(c.text, v), c.count) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(HexText, HstoiKeepsSixteenBits) {
  int16_t v = 0;
  EXPECT_EQ(hstoi("12345", v), 5);
  EXPECT_EQ(v, 0x2345);
  EXPECT_EQ(hstoi("7e", v), 2);
  EXPECT_EQ(v, 126);
}

TEST(HexText, HctoiRefusesNonDigitsAndLeavesValue) {
  int v = 5;
  EXPECT_EQ(hctoi('g', v), -1);
  EXPECT_EQ(v, 5);
  EXPECT_EQ(hctoi('b', v), 0);
  EXPECT_EQ(v, 11);
}

// The width is exact: 0x12345 in four places loses its top digit, and a minus sign takes one
// place.
TEST(HexText, Ltohs) {
  EXPECT_EQ(ltohs(4, 0x12345), "2345");
  EXPECT_EQ(ltohs(4, -1), "-001");
  EXPECT_EQ(ltohs(8, 0x70000), "00070000");
  EXPECT_EQ(ltohs(8, static_cast<int32_t>(0x80000000u)), "-0000000");
  EXPECT_EQ(ltohs(12, 0xABC), "000000000ABC");
}

TEST(HexText, Itohc) {
  char c = 'x';
  EXPECT_EQ(itohc(c, 16), -1);
  EXPECT_EQ(c, 'x');
  EXPECT_EQ(itohc(c, 10), 0);
  EXPECT_EQ(c, 'A');
}

// Trailing blanks go before the text is moved right, and a line end cuts off what follows it.
TEST(HexText, Rjust) {
  EXPECT_EQ(rjust("AB  ", 6), "    AB");
  EXPECT_EQ(rjust("ABCDEFGH", 4), "ABCD");
  EXPECT_EQ(rjust("   ", 3), "   ");
  EXPECT_EQ(rjust("A B\nCD", 5), "  A B");
  EXPECT_EQ(rjust("\x95\x5c", 3), " \x95\x5c");  // Shift-JIS bytes are printable
}

}  // namespace
}  // namespace rw

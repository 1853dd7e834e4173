/*
 * Checks the compiled category table from two sides and then the small helpers that read it. The
 * values are compared field by field with a text fixture, and rules between the fields of one row
 * are tested without the fixture, so an error made in both places can still be caught. The helper
 * tests use fixed row numbers, so moving a row breaks them as well as the fixture comparison. The
 * table is constant and the tests share no other state, so their order does not matter.
 */
#include "core/device/category_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace rw {
namespace {

// tests/core/device/category_rows.txt holds the rows as published for the board,
// in decimal, one a line; the compiled table must agree field by field.
TEST(CategoryTable, EveryRowMatchesTheFixture) {
  std::ifstream in(std::string(ROMW_SOURCE_DIR) + "/tests/core/device/category_rows.txt");
  ASSERT_TRUE(in) << "fixture missing";
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    int n = 0;
    std::string name;
    long width, sock, pgm_byte, pgm_mask, pgm_bit, hold_byte, hold_bit, spare, alg, pulse, max_ad,
        retry, mul, sp;
    f >> n >> name >> width >> sock >> pgm_byte >> pgm_mask >> pgm_bit >> hold_byte >> hold_bit >>
        spare >> alg >> pulse >> max_ad >> retry >> mul >> sp;
    ASSERT_FALSE(f.fail()) << line;
    // Extraction with >> stops at a blank, so the fixture writes an underscore where a name has
    // one: "un_use" becomes "un use".
    for (char& c : name) {
      if (c == '_') c = ' ';
    }
    SCOPED_TRACE("row " + std::to_string(n) + " " + name);
    // Rows have to stand in table order from 0 without gaps, because the row number is the index
    // into the table.
    ASSERT_EQ(n, rows);
    const RomCategory& r = kCategoryTable[static_cast<std::size_t>(n)];
    EXPECT_EQ(std::string(r.name), name);
    EXPECT_EQ(r.width, width);
    EXPECT_EQ(r.sock_sw, sock);
    EXPECT_EQ(r.pgm_byte, pgm_byte);
    EXPECT_EQ(r.pgm_mask, pgm_mask);
    EXPECT_EQ(r.pgm_bit, pgm_bit);
    EXPECT_EQ(r.hold_byte, hold_byte);
    EXPECT_EQ(r.hold_bit, hold_bit);
    EXPECT_EQ(r.spare, spare);
    EXPECT_EQ(static_cast<long>(r.alg), alg);  // the class as the table numbers it
    EXPECT_EQ(r.pulse_code, pulse);
    EXPECT_EQ(r.max_ad, max_ad);
    EXPECT_EQ(r.retry, retry);
    EXPECT_EQ(r.mul, mul);
    EXPECT_EQ(r.sp, sp);
    ++rows;
  }
  // Without this a fixture that ends early would pass, since only the rows present are compared.
  EXPECT_EQ(rows, kCategoryCount);
}

TEST(CategoryTable, StructuralRules) {
  for (const RomCategory& r : kCategoryTable) {
    SCOPED_TRACE(r.name);
    EXPECT_LT(std::string(r.name).size(), 22u);
    EXPECT_EQ(r.vcc_code, 0);
    EXPECT_EQ(r.vpp_code, 0);
    EXPECT_EQ(r.vpp_code2, 0);
    // The strobe mask is the complement of the strobe bit, 0 without a strobe.
    EXPECT_EQ(r.pgm_mask, r.pgm_byte == 3 ? 0 : (~r.pgm_bit & 0xFF));
    const std::string name(r.name);
    // sp is 1 exactly when the name ends in "SP" and has something before it.
    EXPECT_EQ(r.sp, name.size() > 2 && name.substr(name.size() - 2) == "SP" ? 1 : 0);
    // A device's address range is a power of two.
    EXPECT_EQ(r.max_ad & (r.max_ad + 1), 0);
  }
}

// 47 is the last row, so 48 is the first number past the end. Callers get a null pointer for a
// number out of range and must test for it.
TEST(CategoryTable, RowsOutsideTheTableAreNotFound) {
  EXPECT_EQ(category_row(-1), nullptr);
  EXPECT_EQ(category_row(48), nullptr);
  EXPECT_EQ(category_row(99), nullptr);
  ASSERT_NE(category_row(47), nullptr);
  EXPECT_STREQ(category_row(47)->name, "28C256");
}

// The second argument is the exact length of the result. "MBM274000" has nine characters: 12
// columns add three blanks, 8 columns cut the last 0. A number without a row gives a question
// mark, padded in the same way.
TEST(CategoryTable, NameTextIsPaddedOrCutToItsColumns) {
  EXPECT_EQ(category_name_text(22, 12), "MBM274000   ");
  EXPECT_EQ(category_name_text(22, 8), "MBM27400");
  EXPECT_EQ(category_name_text(17, 8), "un use  ");
  EXPECT_EQ(category_name_text(48, 12), "?           ");
}

// max_ad counts words on a word-wide part, so the highest byte address is twice the number of
// words less one: FFFFh gives 10000h * 2 - 1 = 1FFFFh. On byte-wide parts it is max_ad itself.
TEST(CategoryTable, HighestByteAddress) {
  EXPECT_EQ(maxad1b_of(kCategoryTable[19]), 0x1FFFF);  // 271024, word-wide
  EXPECT_EQ(maxad1b_of(kCategoryTable[7]), 0x7FFF);    // 27256
  EXPECT_EQ(maxad1b_of(kCategoryTable[27]), 0xFFFFF);  // 27080
}

}  // namespace
}  // namespace rw

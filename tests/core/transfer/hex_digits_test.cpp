/*
 * Drives the hex digit writers and the byte reader through real files: the writers share one job's
 * write file, read back after it is closed, while the reader gets a fresh file per case.
 */
#include "core/transfer/media/hex_digits.h"

#include <gtest/gtest.h>

#include "transfer_fixture.h"

namespace rw {
namespace {

using test::TempDir;
using test::TransferJob;

TEST(HexDigits, WritesUpperCaseDigitsToTheWriteFile) {
  TempDir dir;
  TransferJob j;
  ASSERT_TRUE(j.cx.media.write_file.open_write("d.txt", true));
  EXPECT_EQ(itofh(j.cx, 0xA), 0);
  // A value outside 0 to 15 is refused and leaves no character: 7E directly follows A in the file.
  EXPECT_EQ(itofh(j.cx, 16), -1);
  EXPECT_EQ(itofh(j.cx, -1), -1);
  EXPECT_EQ(btofh(j.cx, 0x7E), 0);
  // The sum is set, not added to: 99 vanishes, and the second call gives 178h alone.
  int sum = 99;
  EXPECT_EQ(ntofh(j.cx, 0x12345678u, 4, sum), 8);
  EXPECT_EQ(sum, 0x12 + 0x34 + 0x56 + 0x78);
  EXPECT_EQ(ntofh(j.cx, 0xABCDu, 6, sum), 12);
  EXPECT_EQ(sum, 0xAB + 0xCD);
  j.cx.media.write_file.close();
  EXPECT_EQ(test::read_bytes("d.txt"),
            "A7E12345678"
            "00000000ABCD");
}

TEST(HexDigits, ReadsBytesOfEitherCaseAndTellsTheFailures) {
  struct Case {
    std::string text;
    // -1 is an end between bytes, -2 a non-digit or an end after one digit.
    std::vector<int> results;
  };
  const Case cases[] = {
      {"7e", {126, -1}},
      {"7E\r\nFf", {126, -2}},  // LF is no digit (the CR is skipped)
      {"7\n", {-2}},
      {"a\r\rB", {0xAB, -1}},  // CR skipped even between the digits
      {"1\x1A"
       "2",
       {-2}},  // 1Ah ends the file
      {"g0", {-2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TempDir dir;
    test::write_bytes("d.txt", c.text);
    MediaFile f;
    ASSERT_TRUE(f.open_read("d.txt", true));
    for (int want : c.results) EXPECT_EQ(fhtob(f), want);
  }
}

}  // namespace
}  // namespace rw

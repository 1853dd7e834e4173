// The serial number's bytes in each format, and what is refused before a
// part is powered: a number its format cannot hold, bytes beyond the part.
#include "core/transfer/serial_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rw {
namespace {

// Builds serial numbers from literal values and checks how they are encoded and when they are
// refused. One test sets the address to 0, so that only the value can be at fault; the other uses
// the value 1, which fits each format used, so that only the address can be. Both pass 0x7FFF as
// the last address of the part.
SerialNumber number(uint32_t value, SerialFormat format, int digits = 0, int32_t address = 0) {
  SerialNumber s;
  s.given = true;
  s.address = address;
  s.value = value;
  s.format = format;
  s.digits = digits;
  return s;
}

TEST(SerialOverlay, BytesOfEachFormat) {
  struct Case {
    SerialNumber serial;
    std::string bytes;  // empty: does not fit
  };
  // The ascii cases give decimal digits padded with zeros on the left: 0x102 is 258, which in four
  // digits is "0258", or 30 32 35 38.
  const std::vector<Case> cases = {
      {number(0x100, SerialFormat::le32), "00 01 00 00"},
      {number(0x12345678, SerialFormat::le32), "78 56 34 12"},
      {number(0x12345678, SerialFormat::be32), "12 34 56 78"},
      {number(0x1234, SerialFormat::le16), "34 12"},
      {number(0x1234, SerialFormat::be16), "12 34"},
      {number(0xFFFF, SerialFormat::le16), "ff ff"},
      {number(0x10000, SerialFormat::le16), ""},
      {number(0x10000, SerialFormat::be16), ""},
      {number(0x7FFFFFFF, SerialFormat::be32), "7f ff ff ff"},
      {number(0x102, SerialFormat::ascii, 4), "30 32 35 38"},  // 258
      {number(9999, SerialFormat::ascii, 4), "39 39 39 39"},
      {number(10000, SerialFormat::ascii, 4), ""},
      {number(0, SerialFormat::ascii, 1), "30"},
      {number(10, SerialFormat::ascii, 1), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(serial_bytes_text(c.serial), c.bytes);
    EXPECT_EQ(serial_bytes(c.serial).empty(), c.bytes.empty());
    // The text, the raw bytes and the refusal must agree: a value too large for its format gives
    // no bytes and a reason.
    EXPECT_EQ(serial_refusal(c.serial, 0x7FFF).empty(), !c.bytes.empty())
        << serial_refusal(c.serial, 0x7FFF);
  }
}

TEST(SerialOverlay, BytesMustLieInThePart) {
  struct Case {
    SerialNumber serial;
    bool fits;
  };
  // The last byte lies at address + length - 1: ten digits from 0x7FF6 end at 0x7FFF and fit, from
  // 0x7FF7 they end at 0x8000 and do not.
  const std::vector<Case> cases = {
      {number(1, SerialFormat::le32, 0, 0), true},
      {number(1, SerialFormat::le32, 0, 0x7FFC), true},  // the last four bytes
      {number(1, SerialFormat::le32, 0, 0x7FFD), false},
      {number(1, SerialFormat::be16, 0, 0x7FFE), true},
      {number(1, SerialFormat::be16, 0, 0x7FFF), false},
      {number(1, SerialFormat::ascii, 10, 0x7FF6), true},
      {number(1, SerialFormat::ascii, 10, 0x7FF7), false},
      {number(1, SerialFormat::le16, 0, 0x8000), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serial.address);
    const std::string why = serial_refusal(c.serial, 0x7FFF);
    EXPECT_EQ(why.empty(), c.fits) << why;
    if (!c.fits) {
      // Checks the reason too, so that a refusal on other grounds does not pass.
      EXPECT_NE(why.find("fall outside the part (0-7fff)"), std::string::npos) << why;
    }
  }
}

}  // namespace
}  // namespace rw

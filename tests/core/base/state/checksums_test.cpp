// The summary's figures of the data that reached the sink, taken in pieces
// as the runs hand them on: the same as of the whole, whatever the pieces
// (an empty one, with or without a buffer, among them), checked against
// the bitwise CRC-32 and a plain byte sum.
#include "core/base/state/checksums.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/crc32_ref.h"

namespace rw {
namespace {

TEST(DataChecksums, PiecesOfAnySizeGiveTheFiguresOfTheWhole) {
  std::string bytes(70000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + (i >> 9));
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
  unsigned sum = 0;
  for (unsigned char c : bytes) sum += c;
  // The check value of the CRC of IEEE 802.3.
  DataChecksums check;
  check.add(reinterpret_cast<const uint8_t*>("123456789"), 9);
  EXPECT_EQ(check.crc32(), 0xCBF43926u);
  const std::vector<std::vector<std::size_t>> splits = {
      {70000}, {1, 69999}, {0, 16, 0, 69984}, {7, 129, 4096, 65768}, {69999, 1, 0}};
  for (const auto& split : splits) {
    DataChecksums c;
    std::size_t at = 0;
    for (std::size_t n : split) {
      c.add(n == 0 && at % 2 == 0 ? nullptr : p + at, n);
      at += n;
    }
    ASSERT_EQ(at, bytes.size());
    EXPECT_EQ(c.crc32(), test::crc32_bitwise(bytes)) << split.size() << " pieces";
    EXPECT_EQ(c.sum16(), static_cast<uint16_t>(sum)) << split.size() << " pieces";
  }
}

}  // namespace
}  // namespace rw

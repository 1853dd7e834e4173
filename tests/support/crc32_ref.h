// The CRC-32 of IEEE 802.3 bit by bit (reflected polynomial EDB88320h,
// initial value and final XOR FFFFFFFFh): the reference the summaries'
// figures are checked against, independent of the library the program uses.
#pragma once

#include <cstdint>
#include <string>

namespace rw::test {

inline uint32_t crc32_bitwise(const std::string& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (const unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
  }
  return ~c;
}

}  // namespace rw::test

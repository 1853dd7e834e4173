#include "core/base/state/checksums.h"

#include <zlib.h>

#include <cstring>

namespace rw {

namespace {

// The byte sum of n bytes, eight at a time: the bytes of a word are added in
// four 16-bit lanes (two bytes each per word), which cannot carry into each
// other for 128 words.
uint32_t byte_sum(const uint8_t* p, std::size_t n) {
  constexpr uint64_t kLow = 0x00FF00FF00FF00FFull;
  uint32_t s = 0;
  while (n >= 8) {
    std::size_t words = n / 8 < 128 ? n / 8 : 128;
    uint64_t lanes = 0;
    for (std::size_t i = 0; i < words; ++i, p += 8) {
      uint64_t w;
      std::memcpy(&w, p, sizeof w);
      lanes += (w & kLow) + ((w >> 8) & kLow);
    }
    n -= 8 * words;
    lanes = (lanes & 0x0000FFFF0000FFFFull) + ((lanes >> 16) & 0x0000FFFF0000FFFFull);
    s += static_cast<uint32_t>(lanes) + static_cast<uint32_t>(lanes >> 32);
  }
  for (; n > 0; --n, ++p) s += *p;
  return s;
}

}  // namespace

void DataChecksums::add(const uint8_t* p, std::size_t n) {
  // zlib takes its lengths as unsigned int: a span beyond 4 GiB in pieces.
  constexpr std::size_t kPiece = std::size_t{1} << 30;
  for (std::size_t at = 0; at < n; at += kPiece) {
    const std::size_t len = n - at < kPiece ? n - at : kPiece;
    crc_ = static_cast<uint32_t>(::crc32(crc_, p + at, static_cast<uInt>(len)));
  }
  sum_ = static_cast<uint16_t>(sum_ + byte_sum(p, n));
}

}  // namespace rw

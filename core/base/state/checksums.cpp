#include "core/base/state/checksums.h"

#include <libdeflate.h>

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
  // libdeflate_crc32 gives its initial value (0) for a null buffer, whatever it was handed.
  if (n == 0) return;
  crc_ = libdeflate_crc32(crc_, p, n);
  sum_ = static_cast<uint16_t>(sum_ + byte_sum(p, n));
}

}  // namespace rw

#include "core/base/state/checksums.h"

#include <libdeflate.h>

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rw {

namespace {

#if defined(__SSE2__)
// The byte sum of n bytes, sixteen at a time: PSADBW adds each half of a
// 16-byte word into a 64-bit lane, which cannot overflow.
uint32_t byte_sum(const uint8_t* p, std::size_t n) {
  __m128i lanes = _mm_setzero_si128();
  for (; n >= 16; n -= 16, p += 16) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    lanes = _mm_add_epi64(lanes, _mm_sad_epu8(w, _mm_setzero_si128()));
  }
  uint64_t halves[2];
  std::memcpy(halves, &lanes, sizeof halves);
  uint32_t s = static_cast<uint32_t>(halves[0] + halves[1]);
  for (; n > 0; --n, ++p) s += *p;
  return s;
}
#else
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
#endif

}  // namespace

void DataChecksums::add(const uint8_t* p, std::size_t n) {
  // libdeflate_crc32 gives its initial value (0) for a null buffer, whatever it was handed.
  if (n == 0) return;
  crc_ = libdeflate_crc32(crc_, p, n);
  sum_ = static_cast<uint16_t>(sum_ + byte_sum(p, n));
}

}  // namespace rw

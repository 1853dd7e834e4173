// Hex digit pairs sixteen bytes at a time: 16 bytes to their 32 upper-case
// digits, and 32 digits (either case) back to 16 bytes with one check that
// all of them were digits. Plain vector arithmetic (no lookup table, so
// nothing to miss in the cache): on 16-byte words (SSE2 on x86-64, NEON on
// ARM), or on HexPath::avx2 the 32 digits as one 32-byte word. Shorter runs
// go through the 256-entry tables of hex_digits.h, and all of them on the
// scalar path (HexPath::scalar, the reference the vector paths are compared
// with).
//
// The 32-byte words are plain vector types, no intrinsics: a function that
// is not compiled for AVX2 still runs them (as pairs of 16-byte halves), and
// the AVX2 instructions appear only where a caller compiled for AVX2 takes
// them in (the readers' and writers' AVX2 entries, span_avx2.h).
#pragma once

#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/base/state/media_state.h"
#include "core/transfer/media/hex_digits.h"

// The readers' and writers' entries for HexPath::avx2: compiled for AVX2
// where the build targets x86 (the processor is asked before the path is
// chosen, platform/hex_path_setting.h); elsewhere plain functions.
#if defined(__x86_64__) || defined(__i386__)
#define ROMW_AVX2_ENTRY __attribute__((target("avx2"), flatten))
#else
#define ROMW_AVX2_ENTRY
#endif

namespace rw::hex_words {

typedef uint8_t Word16 __attribute__((vector_size(16)));
typedef uint8_t Word32 __attribute__((vector_size(32)));
// A 32-byte word as 16 lanes of two bytes (a digit pair, the first digit in
// the low byte), and 16 bytes widened to such lanes.
typedef uint16_t Pairs16 __attribute__((vector_size(32)));

inline Word16 load16(const void* p) {
  Word16 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store16(void* p, Word16 v) { std::memcpy(p, &v, sizeof v); }

// Lanes a[0..7] and b[0..7] interleaved (hi = false), or a[8..15] and b[8..15].
template <bool kHigh>
inline Word16 interleave(Word16 a, Word16 b) {
#if defined(__clang__)
  if constexpr (kHigh) {
    return __builtin_shufflevector(a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15,
                                   31);
  } else {
    return __builtin_shufflevector(a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
  }
#else
  if constexpr (kHigh) {
    return __builtin_shuffle(a, b,
                             Word16{8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31});
  } else {
    return __builtin_shuffle(a, b, Word16{0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23});
  }
#endif
}

// The even (odd = false) or odd lanes of the 32 lanes of a and b.
template <bool kOdd>
inline Word16 deinterleave(Word16 a, Word16 b) {
#if defined(__clang__)
  if constexpr (kOdd) {
    return __builtin_shufflevector(a, b, 1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
  } else {
    return __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
  }
#else
  if constexpr (kOdd) {
    return __builtin_shuffle(a, b,
                             Word16{1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31});
  } else {
    return __builtin_shuffle(a, b,
                             Word16{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30});
  }
#endif
}

// Every lane (0-15) to its upper-case digit, in a word of 16 or 32 lanes
// (in place: a 32-byte word is never passed by value where AVX is not on).
template <typename Word>
inline void to_digits(Word& n) {
  // Lanes of 0-15 compare the same signed, one instruction where an
  // unsigned compare of bytes takes three.
  typedef int8_t Signed __attribute__((vector_size(sizeof(Word))));
  const Word letter = reinterpret_cast<Word>(reinterpret_cast<Signed>(n) > 9);
  n += '0' + (letter & 7);
}

// Every digit lane to its value (0-15), in place; lanes that are not digits
// set their bits in bad.
template <typename Word>
inline void to_values(Word& c, Word& bad) {
  const Word d = c - '0';
  const Word is_digit = reinterpret_cast<Word>(d <= 9);
  const Word l = (c | 0x20) - 'a';
  const Word is_letter = reinterpret_cast<Word>(l <= 5);
  bad |= ~(is_digit | is_letter);
  c = (d & is_digit) | ((l + 10) & is_letter);
}

inline Word16 digits_of(Word16 n) {
  to_digits(n);
  return n;
}

inline Word16 values_of(Word16 c, Word16& bad) {
  to_values(c, bad);
  return c;
}

// True when no lane of bad is set.
template <typename Word>
inline bool none_set(const Word& bad) {
  uint64_t w[sizeof(Word) / 8];
  std::memcpy(w, &bad, sizeof w);
  uint64_t any = 0;
  for (const uint64_t x : w) any |= x;
  return any == 0;
}

// The 32 digits of the 16 bytes at in, as one 32-byte word: every byte
// widened to a lane of two, its high nibble's digit in the low byte (the
// first digit), its low nibble's in the high byte.
inline void encode16_wide(const uint8_t* in, char* out) {
  const Pairs16 w = __builtin_convertvector(load16(in), Pairs16);
  Word32 d = reinterpret_cast<Word32>((w >> 4) | ((w & 15) << 8));
  to_digits(d);
  std::memcpy(out, &d, sizeof d);
}

// The 16 bytes of the 32 digits at in, as one 32-byte word; lanes that are
// not digits set their bits in bad.
inline void decode16_wide(const uint8_t* in, uint8_t* out, Word32& bad) {
  Word32 c;
  std::memcpy(&c, in, sizeof c);
  to_values(c, bad);
  const Pairs16 v = reinterpret_cast<Pairs16>(c);
  const Pairs16 b = ((v & 15) << 4) | (v >> 8);
  store16(out, __builtin_convertvector(b, Word16));
}

// The byte sum of the 16 bytes at p.
inline unsigned sum16(const uint8_t* p) {
#if defined(__SSE2__)
  // Two sums of eight bytes each (PSADBW against zero).
  const __m128i s =
      _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
  return static_cast<unsigned>(_mm_cvtsi128_si32(s) + _mm_extract_epi16(s, 4));
#else
  constexpr uint64_t kLow = 0x00FF00FF00FF00FFull;
  uint64_t w[2];
  std::memcpy(w, p, sizeof w);
  uint64_t lanes = (w[0] & kLow) + ((w[0] >> 8) & kLow) + (w[1] & kLow) + ((w[1] >> 8) & kLow);
  return static_cast<unsigned>((lanes * 0x0001000100010001ull) >> 48);
#endif
}

// The byte sum of n bytes.
inline unsigned sum_bytes(const uint8_t* p, int n) {
  unsigned s = 0;
  int i = 0;
  for (; i + 16 <= n; i += 16) s += sum16(p + i);
  for (; i < n; ++i) s += p[i];
  return s;
}

// The byte sum of the eight bytes of a word.
inline unsigned word_sum(uint64_t w) {
  constexpr uint64_t kLow = 0x00FF00FF00FF00FFull;
  const uint64_t lanes = (w & kLow) + ((w >> 8) & kLow);
  return static_cast<unsigned>((lanes * 0x0001000100010001ull) >> 48);
}

// The 2n upper-case digits of n bytes at out.
template <HexPath kPath = HexPath::sse2>
inline char* encode(const uint8_t* in, int n, char* out) {
  int i = 0;
  for (; kPath == HexPath::avx2 && i + 16 <= n; i += 16, out += 32) encode16_wide(in + i, out);
  for (; kPath == HexPath::sse2 && i + 16 <= n; i += 16, out += 32) {
    const Word16 b = load16(in + i);
    const Word16 hi = digits_of(b >> 4);
    const Word16 lo = digits_of(b & 15);
    store16(out, interleave<false>(hi, lo));
    store16(out + 16, interleave<true>(hi, lo));
  }
  for (; i < n; ++i) out = hex_table::put_byte(out, in[i]);
  return out;
}

// n bytes from the 2n digits at in; false when any character is not a digit
// (out is then partly written).
template <HexPath kPath = HexPath::sse2>
inline bool decode(const uint8_t* in, int n, uint8_t* out) {
  Word16 bad{};
  Word32 wide_bad{};
  int i = 0;
  for (; kPath == HexPath::avx2 && i + 16 <= n; i += 16, in += 32)
    decode16_wide(in, out + i, wide_bad);
  for (; kPath == HexPath::sse2 && i + 16 <= n; i += 16, in += 32) {
    const Word16 a = values_of(load16(in), bad);
    const Word16 b = values_of(load16(in + 16), bad);
    store16(out + i, (deinterleave<false>(a, b) << 4) | deinterleave<true>(a, b));
  }
  unsigned rest = 0;
  for (; i < n; ++i, in += 2) {
    const unsigned hi = hex_table::kValue[in[0]];
    const unsigned lo = hex_table::kValue[in[1]];
    rest |= hi | lo;
    out[i] = static_cast<uint8_t>((hi << 4) | (lo & 0xF));
  }
  return none_set(bad) && none_set(wide_bad) && rest <= 0xF;
}

// 8 bytes from the 16 digits at in (one word); false when any is not a digit.
template <HexPath kPath = HexPath::sse2>
inline bool decode8(const uint8_t* in, uint8_t* out) {
  if constexpr (kPath == HexPath::scalar) return decode<kPath>(in, 8, out);
  Word16 bad{};
  const Word16 v = values_of(load16(in), bad);
  const Word16 b = (deinterleave<false>(v, v) << 4) | deinterleave<true>(v, v);
  std::memcpy(out, &b, 8);
  uint64_t w[2];
  std::memcpy(w, &bad, sizeof w);
  return (w[0] | w[1]) == 0;
}

// The head of a record, decoded in one go before its length is known: the
// 24 bytes of the 48 characters from its count on (those after the record's
// own digits are decoded too, to be ignored), held in two words, and a mask
// with bit i set where character i is not a digit. The reader then checks
// its own characters' bits (digits_ok) and takes its bytes from the words
// (no store and reload through memory, which would stall on the loads that
// straddle the two stores).
inline constexpr int kHeadBytes = 24;
inline constexpr int kHeadDigits = 2 * kHeadBytes;

struct Head {
  Word16 low;   // bytes 0-15
  Word16 high;  // bytes 16-23 (the other lanes 0)
  uint64_t bad;

  // True when the first n bytes (at most kHeadBytes) were all digits.
  bool digits_ok(int n) const { return (bad & ((uint64_t{1} << (2 * n)) - 1)) == 0; }
  // Bytes 0-7, the first lowest.
  uint64_t first8() const {
    uint64_t w;
    std::memcpy(&w, &low, sizeof w);
    return w;
  }
  // The 16 bytes from byte kAt on.
  template <int kAt>
  Word16 bytes_from() const {
#if defined(__SSE2__)
    return reinterpret_cast<Word16>(
        _mm_or_si128(_mm_srli_si128(reinterpret_cast<__m128i>(low), kAt),
                     _mm_slli_si128(reinterpret_cast<__m128i>(high), 16 - kAt)));
#elif defined(__clang__)
    return __builtin_shufflevector(low, high, kAt, kAt + 1, kAt + 2, kAt + 3, kAt + 4, kAt + 5,
                                   kAt + 6, kAt + 7, kAt + 8, kAt + 9, kAt + 10, kAt + 11, kAt + 12,
                                   kAt + 13, kAt + 14, kAt + 15);
#else
    return __builtin_shuffle(
        low, high,
        Word16{kAt, kAt + 1, kAt + 2, kAt + 3, kAt + 4, kAt + 5, kAt + 6, kAt + 7, kAt + 8, kAt + 9,
               kAt + 10, kAt + 11, kAt + 12, kAt + 13, kAt + 14, kAt + 15});
#endif
  }
  // The byte sum of the first n bytes (at most kHeadBytes).
  unsigned sum(int n) const {
    Word16 lanes;
    for (int i = 0; i < 16; ++i) lanes[i] = static_cast<uint8_t>(i);
    const Word16 first = low & reinterpret_cast<Word16>(lanes < static_cast<uint8_t>(n));
    const Word16 rest = high & reinterpret_cast<Word16>(lanes + 16 < static_cast<uint8_t>(n));
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i s = _mm_add_epi64(_mm_sad_epu8(reinterpret_cast<__m128i>(first), zero),
                                    _mm_sad_epu8(reinterpret_cast<__m128i>(rest), zero));
    return static_cast<unsigned>(_mm_cvtsi128_si32(s) + _mm_extract_epi16(s, 4));
#else
    unsigned s = 0;
    for (int i = 0; i < 16; ++i) s += first[i] + rest[i];
    return s;
#endif
  }
};

// The mask bits of one 16-lane word of bad lanes.
inline uint64_t bad_bits(Word16 bad) {
#if defined(__SSE2__)
  return static_cast<uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(bad)));
#else
  uint64_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= uint64_t{bad[i] != 0} << i;
  return bits;
#endif
}

// The bytes of the digit values in a and b (16 lanes each): lanes 0-7 from
// a, 8-15 from b.
inline Word16 join_pairs(Word16 a, Word16 b) {
#if defined(__SSE2__)
  typedef uint16_t Pairs8 __attribute__((vector_size(16)));
  const Pairs8 pa = reinterpret_cast<Pairs8>(a);
  const Pairs8 pb = reinterpret_cast<Pairs8>(b);
  return reinterpret_cast<Word16>(
      _mm_packus_epi16(reinterpret_cast<__m128i>(((pa & 15) << 4) | (pa >> 8)),
                       reinterpret_cast<__m128i>(((pb & 15) << 4) | (pb >> 8))));
#else
  return (deinterleave<false>(a, b) << 4) | deinterleave<true>(a, b);
#endif
}

// The 8 bytes of the 16 digits at in (in lanes 0-7, the others 0); the
// word's bad lanes added to bits from bit `at` on.
inline Word16 decode8_word(const uint8_t* in, uint64_t& bits, int at) {
  Word16 bad{};
  const Word16 v = values_of(load16(in), bad);
  bits |= bad_bits(bad) << at;
  return join_pairs(v, Word16{});
}

// The 16 bytes of the 32 digits at in; their bad lanes added to bits from bit `at` on.
template <HexPath kPath>
inline Word16 decode16_word(const uint8_t* in, uint64_t& bits, int at) {
  if constexpr (kPath == HexPath::avx2) {
    Word32 bad{};
    Word16 b;
    decode16_wide(in, reinterpret_cast<uint8_t*>(&b), bad);
    Word16 halves[2];
    std::memcpy(halves, &bad, sizeof halves);
    bits |= (bad_bits(halves[0]) | bad_bits(halves[1]) << 16) << at;
    return b;
  } else {
    Word16 bad_a{};
    Word16 bad_b{};
    const Word16 a = values_of(load16(in), bad_a);
    const Word16 b = values_of(load16(in + 16), bad_b);
    bits |= (bad_bits(bad_a) | bad_bits(bad_b) << 16) << at;
    return join_pairs(a, b);
  }
}

template <HexPath kPath>
inline Head decode_head(const uint8_t* in) {
  Head h{};
  if constexpr (kPath == HexPath::scalar) {
    uint8_t out[32] = {};
    for (int i = 0; i < kHeadBytes; ++i) {
      const unsigned hi = hex_table::kValue[in[2 * i]];
      const unsigned lo = hex_table::kValue[in[2 * i + 1]];
      h.bad |= (uint64_t{hi > 0xF} | uint64_t{lo > 0xF} << 1) << (2 * i);
      out[i] = static_cast<uint8_t>((hi << 4) | (lo & 0xF));
    }
    std::memcpy(&h.low, out, 16);
    std::memcpy(&h.high, out + 16, 16);
  } else {
    h.low = decode16_word<kPath>(in, h.bad, 0);
    h.high = decode8_word(in + 32, h.bad, 32);
  }
  return h;
}

// The data bytes of a record (the usual 16 with the length known at compile
// time), their sum added to sum; false when a character is not a digit.
template <HexPath kPath = HexPath::sse2>
inline bool decode_data(const uint8_t* in, int n, uint8_t* out, unsigned& sum) {
  if (n == 16) {
    if (!decode<kPath>(in, 16, out)) return false;
    sum += sum16(out);
    return true;
  }
  if (!decode<kPath>(in, n, out)) return false;
  sum += sum_bytes(out, n);
  return true;
}

}  // namespace rw::hex_words

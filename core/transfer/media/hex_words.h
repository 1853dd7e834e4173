// Hex digit pairs sixteen bytes at a time: 16 bytes to their 32 upper-case
// digits, and 32 digits (either case) back to 16 bytes with one check that
// all of them were digits. Plain vector arithmetic on 16-byte words (SSE2 on
// x86-64, NEON on ARM); no lookup table, so nothing to miss in the cache.
// Shorter runs go through the 256-entry tables of hex_digits.h, and all of
// them on the scalar path (HexPath::scalar, the reference the vector path is
// compared with).
#pragma once

#include <cstdint>
#include <cstring>

#include "core/base/state/media_state.h"
#include "core/transfer/media/hex_digits.h"

namespace rw::hex_words {

typedef uint8_t Word16 __attribute__((vector_size(16)));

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

// Upper-case digit of every lane (0-15).
inline Word16 digits_of(Word16 n) {
  const Word16 letter = reinterpret_cast<Word16>(n > 9);
  return n + '0' + (letter & 7);
}

// Value of every digit lane (0-15); lanes that are not digits set their bits in bad.
inline Word16 values_of(Word16 c, Word16& bad) {
  const Word16 d = c - '0';
  const Word16 is_digit = reinterpret_cast<Word16>(d <= 9);
  const Word16 l = (c | 0x20) - 'a';
  const Word16 is_letter = reinterpret_cast<Word16>(l <= 5);
  bad |= ~(is_digit | is_letter);
  return (d & is_digit) | ((l + 10) & is_letter);
}

// The byte sum of the 16 bytes at p.
inline unsigned sum16(const uint8_t* p) {
  constexpr uint64_t kLow = 0x00FF00FF00FF00FFull;
  uint64_t w[2];
  std::memcpy(w, p, sizeof w);
  uint64_t lanes = (w[0] & kLow) + ((w[0] >> 8) & kLow) + (w[1] & kLow) + ((w[1] >> 8) & kLow);
  return static_cast<unsigned>((lanes * 0x0001000100010001ull) >> 48);
}

// The byte sum of n bytes.
inline unsigned sum_bytes(const uint8_t* p, int n) {
  unsigned s = 0;
  int i = 0;
  for (; i + 16 <= n; i += 16) s += sum16(p + i);
  for (; i < n; ++i) s += p[i];
  return s;
}

// The 2n upper-case digits of n bytes at out.
template <HexPath kPath = HexPath::sse2>
inline char* encode(const uint8_t* in, int n, char* out) {
  int i = 0;
  for (; kPath != HexPath::scalar && i + 16 <= n; i += 16, out += 32) {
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
  int i = 0;
  for (; kPath != HexPath::scalar && i + 16 <= n; i += 16, in += 32) {
    const Word16 a = values_of(load16(in), bad);
    const Word16 b = values_of(load16(in + 16), bad);
    store16(out + i, (deinterleave<false>(a, b) << 4) | deinterleave<true>(a, b));
  }
  uint64_t w[2];
  std::memcpy(w, &bad, sizeof w);
  unsigned rest = 0;
  for (; i < n; ++i, in += 2) {
    const unsigned hi = hex_table::kValue[in[0]];
    const unsigned lo = hex_table::kValue[in[1]];
    rest |= hi | lo;
    out[i] = static_cast<uint8_t>((hi << 4) | (lo & 0xF));
  }
  return (w[0] | w[1]) == 0 && rest <= 0xF;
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

// Hex digits in the job's files: writing upper-case digits to the write file
// and reading a byte as two digits (either case) from the read file.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "core/base/state/media_file.h"

namespace rw {

struct Context;

namespace hex_table {

// Value of a digit character, or 0xFF for any other byte.
inline constexpr std::array<uint8_t, 256> kValue = [] {
  std::array<uint8_t, 256> t{};
  for (auto& v : t) v = 0xFF;
  for (int c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = static_cast<uint8_t>(c - '0');
  for (int c = 'A'; c <= 'F'; ++c) {
    t[static_cast<std::size_t>(c)] = static_cast<uint8_t>(c - 'A' + 10);
    t[static_cast<std::size_t>(c - 'A' + 'a')] = static_cast<uint8_t>(c - 'A' + 10);
  }
  return t;
}();

// Value of a pair of digit characters from the 256-entry table, or 100h and
// up when either is not a digit (its low byte is then meaningless).
inline unsigned pair_value(uint8_t first, uint8_t second) {
  const unsigned hi = kValue[first];
  const unsigned lo = kValue[second];
  return ((hi << 4) | lo) | (((hi | lo) & 0xF0u) << 4);
}

inline constexpr char kDigits[] = "0123456789ABCDEF";

// The two upper-case digits of every byte value, side by side.
inline constexpr std::array<char, 512> kPairs = [] {
  std::array<char, 512> t{};
  for (int b = 0; b < 256; ++b) {
    t[static_cast<std::size_t>(2 * b)] = kDigits[b >> 4];
    t[static_cast<std::size_t>(2 * b + 1)] = kDigits[b & 0xF];
  }
  return t;
}();

// Writes the two upper-case digits of b (0-255) at p.
inline char* put_byte(char* p, unsigned b) {
  std::memcpy(p, &kPairs[2 * (b & 0xFF)], 2);
  return p + 2;
}

// The digits of n bytes at p; their sum is added to sum.
inline char* put_bytes(char* p, const uint8_t* bytes, int n, unsigned& sum) {
  unsigned s = 0;
  for (int i = 0; i < n; ++i) {
    unsigned b = bytes[i];
    s += b;
    std::memcpy(p + 2 * i, &kPairs[2 * b], 2);
  }
  sum += s;
  return p + 2 * n;
}

}  // namespace hex_table

// Digit of v (0-15) to the write file: 0, or -1 for another v or when the
// character cannot be written ("File write error (itofh) \n" on stdout).
int itofh(Context& cx, int v);
// Both digits of v (0-255): 0, or -1 if either failed (the second is still tried).
int btofh(Context& cx, int v);
// The n (1-8) low bytes of value as digits, most significant first (bytes
// above the fourth are 0); sum := their sum. 2 * n, or -1 at the first failure.
int ntofh(Context& cx, uint32_t value, int n, int& sum);

// The general case of fhtob (CR skipped, the end of the buffer, errors).
int fhtob_slow(MediaFile& f);

// A byte as two digits from f (text mode skips CR): 0-255, else -1 at the end
// of the file, -2 when the characters are not two digits, -3 on a read error.
inline int fhtob(MediaFile& f) {
  // Two digits in the buffer: no CR or end marker can be among them.
  if (f.buffered() >= 2) {
    const uint8_t* p = f.peek();
    unsigned v = hex_table::pair_value(p[0], p[1]);
    if (v <= 0xFF) {
      f.advance(2);
      return static_cast<int>(v);
    }
  }
  return fhtob_slow(f);
}

// n bytes as 2n digits from f into out, their sum added to sum: 0, or the
// negative result of fhtob for the first byte that cannot be read.
inline int fhtob_n(MediaFile& f, uint8_t* out, int n, int& sum) {
  const std::size_t digits = 2 * static_cast<std::size_t>(n);
  if (f.buffered() >= digits) {
    const uint8_t* p = f.peek();
    unsigned bad = 0;
    int s = 0;
    for (int i = 0; i < n; ++i) {
      unsigned v = hex_table::pair_value(p[2 * i], p[2 * i + 1]);
      bad |= v;
      out[i] = static_cast<uint8_t>(v);
      s += static_cast<int>(v & 0xFF);
    }
    if (bad <= 0xFF) {
      f.advance(digits);
      sum += s;
      return 0;
    }
  }
  for (int i = 0; i < n; ++i) {
    int b = fhtob(f);
    if (b < 0) return b;
    out[i] = static_cast<uint8_t>(b);
    sum += b;
  }
  return 0;
}

}  // namespace rw

// Hex digits in the job's files: writing upper-case digits to the write file
// and reading a byte as two digits (either case) from the read file.
#pragma once

#include <array>
#include <cstdint>

#include "core/transfer/media_file.h"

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

inline constexpr char kDigits[] = "0123456789ABCDEF";

// Writes the two upper-case digits of b at p.
inline char* put_byte(char* p, unsigned b) {
  p[0] = kDigits[(b >> 4) & 0xF];
  p[1] = kDigits[b & 0xF];
  return p + 2;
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

// A byte as two digits from f (text mode skips CR): 0-255, else -1 at the end
// of the file, -2 when the characters are not two digits, -3 on a read error.
inline int fhtob(MediaFile& f) {
  int a = f.get();
  int b = a < 0 ? a : f.get();
  if (a == MediaFile::kError || b == MediaFile::kError) return -3;
  if (a < 0) return -1;
  if (b < 0) return -2;
  unsigned hi = hex_table::kValue[static_cast<unsigned>(a)];
  unsigned lo = hex_table::kValue[static_cast<unsigned>(b)];
  if ((hi | lo) > 0xF) return -2;
  return static_cast<int>((hi << 4) | lo);
}

}  // namespace rw

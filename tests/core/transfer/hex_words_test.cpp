// The hex words on every path against the 256-entry tables: the digits of
// runs of every length around the word sizes, decoding in either case, and
// a non-digit in any lane of a word refused. The AVX2 path is compiled here
// as the readers and writers compile it (an AVX2 entry), and runs only where
// the processor has AVX2.
#include "core/transfer/media/hex_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hex_path_setting.h"

namespace rw {
namespace {

template <HexPath kPath>
char* encode_on(const uint8_t* in, int n, char* out) {
  return hex_words::encode<kPath>(in, n, out);
}
template <HexPath kPath>
bool decode_on(const uint8_t* in, int n, uint8_t* out) {
  return hex_words::decode<kPath>(in, n, out);
}
ROMW_AVX2_ENTRY char* encode_avx2(const uint8_t* in, int n, char* out) {
  return hex_words::encode<HexPath::avx2>(in, n, out);
}
ROMW_AVX2_ENTRY bool decode_avx2(const uint8_t* in, int n, uint8_t* out) {
  return hex_words::decode<HexPath::avx2>(in, n, out);
}

struct Path {
  const char* name;
  char* (*encode)(const uint8_t*, int, char*);
  bool (*decode)(const uint8_t*, int, uint8_t*);
};

std::vector<Path> paths() {
  std::vector<Path> v = {{"scalar", encode_on<HexPath::scalar>, decode_on<HexPath::scalar>},
                         {"sse2", encode_on<HexPath::sse2>, decode_on<HexPath::sse2>}};
  if (best_hex_path() == HexPath::avx2) v.push_back({"avx2", encode_avx2, decode_avx2});
  return v;
}

// Bytes whose digits hold every digit in every lane: i * 37 + 101 walks all
// 256 values.
std::vector<uint8_t> bytes(int n, int seed) {
  std::vector<uint8_t> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    v[static_cast<std::size_t>(i)] = static_cast<uint8_t>((i + seed) * 37 + 101);
  return v;
}

std::string table_digits(const std::vector<uint8_t>& b) {
  std::string s;
  for (const uint8_t x : b) {
    s += hex_table::kDigits[x >> 4];
    s += hex_table::kDigits[x & 15];
  }
  return s;
}

// Lengths on both sides of one and two words; nothing is written past the
// digits of n bytes.
TEST(HexWords, EveryPathEncodesRunsOfAnyLengthAsTheTablesDo) {
  for (const Path& p : paths()) {
    for (const int n : {0, 1, 7, 8, 15, 16, 17, 31, 32, 33, 48, 255}) {
      for (int seed = 0; seed < 8; ++seed) {
        const std::vector<uint8_t> in = bytes(n, seed * 16);
        std::string out(static_cast<std::size_t>(2 * n + 8), '~');
        const char* end = p.encode(in.data(), n, out.data());
        EXPECT_EQ(end - out.data(), 2 * n) << p.name << " n " << n;
        EXPECT_EQ(out.substr(0, static_cast<std::size_t>(2 * n)), table_digits(in))
            << p.name << " n " << n << " seed " << seed;
        EXPECT_EQ(out.substr(static_cast<std::size_t>(2 * n)), std::string(8, '~')) << p.name;
      }
    }
  }
}

// Upper and lower case, at every length around the word sizes.
TEST(HexWords, EveryPathDecodesDigitsOfEitherCase) {
  for (const Path& p : paths()) {
    for (const int n : {1, 8, 15, 16, 17, 32, 33, 255}) {
      for (const bool lower : {false, true}) {
        const std::vector<uint8_t> want = bytes(n, n);
        std::string digits = table_digits(want);
        if (lower) {
          for (char& c : digits) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        std::vector<uint8_t> got(static_cast<std::size_t>(n), 0);
        EXPECT_TRUE(p.decode(reinterpret_cast<const uint8_t*>(digits.data()), n, got.data()))
            << p.name << " n " << n;
        EXPECT_EQ(got, want) << p.name << " n " << n << (lower ? " lower case" : "");
      }
    }
  }
}

// The characters next to the digits' ranges (a range check one off, or one
// of them left out, takes them) and bytes with the top bit set, in every lane
// of two words and of the rest after them.
TEST(HexWords, EveryPathRefusesANonDigitInAnyLane) {
  const char non_digits[] = {'/', ':',  '@',    'G',    '`',    'g',
                             ' ', '\0', '\x80', '\xB0', '\xC6', '\xFF'};
  constexpr int n = 35;  // two words and three bytes
  const std::string good = table_digits(bytes(n, 3));
  for (const Path& p : paths()) {
    for (std::size_t lane = 0; lane < good.size(); ++lane) {
      for (const char bad : non_digits) {
        std::string digits = good;
        digits[lane] = bad;
        std::vector<uint8_t> out(n);
        EXPECT_FALSE(p.decode(reinterpret_cast<const uint8_t*>(digits.data()), n, out.data()))
            << p.name << " lane " << lane << " character "
            << static_cast<int>(static_cast<uint8_t>(bad));
      }
    }
  }
}

}  // namespace
}  // namespace rw

/*
 * Converts between hex text and integers and lays out fixed-width fields. Both parsers share one
 * template that accumulates digits in the unsigned counterpart of the result type, where overflow
 * simply drops the high bits; the producers build on itohc or strf.
 */
#include "core/base/text/hex_text.h"

#include "core/base/text/strf.h"

namespace rw {

int hctoi(char c, int& value) {
  if (c >= '0' && c <= '9') {
    value = c - '0';
    return 0;
  }
  if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'F') {
    value = c - 'A' + 10;
    return 0;
  }
  return -1;
}

namespace {

template <typename T>
int hex_to_value(std::string_view text, T& result) {
  using U = std::make_unsigned_t<T>;
  U acc = 0;
  bool negative = false;
  int count = 0;
  for (char c : text) {
    // A minus sign is accepted at any position and counts as a character, so "1-2" gives -12h and
    // a count of 3; empty text gives 0 for both.
    if (c == '-') {
      negative = true;
    } else {
      int digit;
      if (hctoi(c, digit) != 0) {
        result = static_cast<T>(acc);
        return -1;
      }
      acc = static_cast<U>(acc * 16u + static_cast<U>(digit));
    }
    ++count;
  }
  result = static_cast<T>(negative ? static_cast<U>(0u - acc) : acc);
  return count;
}

}  // namespace

int hstol(std::string_view text, int32_t& result) { return hex_to_value(text, result); }
int hstoi(std::string_view text, int16_t& result) { return hex_to_value(text, result); }

int itohc(char& c, int v) {
  if (v < 0 || v > 15) return -1;
  c = "0123456789ABCDEF"[v];
  return 0;
}

std::string ltohs(int digits, int32_t value) {
  std::string out;
  // Held in 64 bits so that the magnitude of the lowest 32-bit value fits and the shifts for up to
  // 12 digits stay defined.
  uint64_t magnitude = static_cast<uint32_t>(value);
  if (value < 0) {
    out.push_back('-');
    magnitude = static_cast<uint64_t>(-static_cast<int64_t>(value));
    --digits;
  }
  for (int i = digits - 1; i >= 0; --i) {
    char c = '0';
    itohc(c, static_cast<int>((magnitude >> (4 * i)) & 0xF));
    out.push_back(c);
  }
  return out;
}

std::string rjust(std::string_view text, int width) {
  if (width < 0) width = 0;
  std::string_view t = text.substr(0, static_cast<std::size_t>(width));
  // With width 6, " AB  " keeps its leading blank and loses the trailing ones: end is 3, and three
  // blanks go in front.
  std::size_t end = 0;  // one past the last printable character kept
  for (std::size_t i = 0; i < t.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    if (c < 0x20) break;
    if (c > 0x20) end = i + 1;
  }
  std::string out(static_cast<std::size_t>(width) - end, ' ');
  out.append(t.substr(0, end));
  return out;
}

std::string lx(int32_t v) {
  return strf("%lx", static_cast<unsigned long>(static_cast<uint32_t>(v)));
}

}  // namespace rw

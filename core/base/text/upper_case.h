// Upper-casing of typed text and option values. Only the ASCII letters of the
// text change: the second byte of a Shift-JIS double-byte character can look
// like a lower-case letter and is kept as it is.
#pragma once

#include <string>
#include <string_view>

namespace rw {

std::string upper_case(std::string_view text);

// One ASCII letter upper-cased; every other byte as it is.
constexpr char upper_char(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// True for a byte that starts a Shift-JIS double-byte character.
inline bool sjis_lead_byte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

}  // namespace rw

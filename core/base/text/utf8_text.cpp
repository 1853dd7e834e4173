/*
 * Validates UTF-8 character by character, decodes code points and escapes control characters in
 * names. is_utf8 advances by the length found for each character and stops at the first 0, which
 * would otherwise hold it on the same byte for ever.
 */
#include "core/base/text/utf8_text.h"

#include "core/base/text/strf.h"

namespace rw {

std::size_t utf8_char_length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t n = 0;
  unsigned low = 0x80;   // the bounds of the second byte: no overlong form,
  unsigned high = 0xBF;  // no surrogate, nothing past U+10FFFF
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Checked before any further byte is read, so a sequence cut short by the end of the text never
  // indexes past it.
  if (at + n > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < n; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  }
  return n;
}

uint32_t utf8_code_point(std::string_view text, std::size_t at, std::size_t n) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (n == 1) return lead;
  // Drops the length marker of the lead byte: for E3 81 82, n is 3, the mask 0Fh leaves 3, and the
  // loop gives C1h, then 3042h.
  uint32_t c = lead & (0x7Fu >> n);
  for (std::size_t i = 1; i < n; ++i)
    c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
  return c;
}

bool is_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t n = utf8_char_length(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string visible_name(std::string_view name) {
  std::string s;
  s.reserve(name.size());
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      s += "\\n";
    } else if (c == '\t') {
      s += "\\t";
    } else if (c == '\r') {
      s += "\\r";
    } else if (u < 0x20 || u == 0x7F) {
      s += strf("\\x%02x", u);
    } else {
      s += c;
    }
  }
  return s;
}

}  // namespace rw

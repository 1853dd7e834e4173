// The texts of the label table cut where a number is filled in ("%3d"): the
// pieces stand at the same offsets in every language, so a piece of one
// language can be looked for, or replaced by the other's, on its own.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/text/labels.h"

namespace rw::test {

// The UTF-8 texts of s between its "%Nd" places.
inline std::vector<std::string> number_free_pieces(std::string_view s) {
  std::vector<std::string> out(1);
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && s[i + 2] == 'd') {
      out.emplace_back();
      i += 2;
      continue;
    }
    out.back() += s[i];
  }
  return out;
}

// The pieces of a label, Japanese beside English, in order.
inline std::vector<std::pair<std::string, std::string>> label_pieces(Label id) {
  const auto ja = number_free_pieces(label_utf8(Lang::ja, id));
  const auto en = number_free_pieces(label_utf8(Lang::en, id));
  std::vector<std::pair<std::string, std::string>> out;
  for (std::size_t i = 0; i < ja.size() && i < en.size(); ++i) out.emplace_back(ja[i], en[i]);
  return out;
}

// True when a UTF-8 text holds a Japanese character: kana, kanji, the
// full-width forms and the half-width katakana, the ideographic space and
// punctuation.
inline bool has_japanese(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    char32_t c = b;
    std::size_t n = 1;
    if (b >= 0xF0) {
      n = 4;
      c = b & 0x07;
    } else if (b >= 0xE0) {
      n = 3;
      c = b & 0x0F;
    } else if (b >= 0xC0) {
      n = 2;
      c = b & 0x1F;
    }
    for (std::size_t k = 1; k < n && i + k < s.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += n;
    if ((c >= 0x3000 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF) ||
        (c >= 0xFF00 && c <= 0xFFEF))
      return true;
  }
  return false;
}

}  // namespace rw::test

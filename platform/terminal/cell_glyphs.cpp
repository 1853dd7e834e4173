#include "platform/terminal/cell_glyphs.h"

#include <iconv.h>

namespace rw {
namespace {

// PC-9801 ANK graphics 80h-9Fh: blocks, box pieces, the rules (95h, 96h) and
// the rounded frame corners (9Ch-9Fh). The thin edge lines 88h (left), 94h
// (top) and 97h (right), with which the hex editor frames its dump, are
// drawn as the box-drawing rules: the eighth blocks are missing from many
// terminal fonts or drawn apart from the rules beside them.
constexpr std::string_view graphics_80[32] = {"▁", "▂", "▃", "▄", "▅", "▆", "▇", "█", "│", "▎", "▍",
                                              "▌", "▋", "▊", "▉", "┼", "┴", "┬", "┤", "├", "─", "─",
                                              "│", "│", "┌", "┐", "└", "┘", "╭", "╮", "╰", "╯"};
// E0h-F0h; the rest of E0h-FFh are double-width symbols (円 年 月 ...) that
// have no one-column form.
constexpr std::string_view graphics_e0[17] = {"═", "╞", "╪", "╡", "◢", "◣", "◥", "◤", "♠",
                                              "♥", "♦", "♣", "●", "○", "╱", "╲", "╳"};
constexpr std::string_view katakana[63] = {
    "｡", "｢", "｣", "､", "･", "ｦ", "ｧ", "ｨ", "ｩ", "ｪ", "ｫ", "ｬ", "ｭ", "ｮ", "ｯ", "ｰ",
    "ｱ", "ｲ", "ｳ", "ｴ", "ｵ", "ｶ", "ｷ", "ｸ", "ｹ", "ｺ", "ｻ", "ｼ", "ｽ", "ｾ", "ｿ", "ﾀ",
    "ﾁ", "ﾂ", "ﾃ", "ﾄ", "ﾅ", "ﾆ", "ﾇ", "ﾈ", "ﾉ", "ﾊ", "ﾋ", "ﾌ", "ﾍ", "ﾎ", "ﾏ", "ﾐ",
    "ﾑ", "ﾒ", "ﾓ", "ﾔ", "ﾕ", "ﾖ", "ﾗ", "ﾘ", "ﾙ", "ﾚ", "ﾛ", "ﾜ", "ﾝ", "ﾞ", "ﾟ"};

constexpr char ascii[95][2] = {
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",",  "-", ".", "/",
    "0", "1", "2",  "3", "4", "5", "6", "7", "8", "9", ":", ";", "<",  "=", ">", "?",
    "@", "A", "B",  "C", "D", "E", "F", "G", "H", "I", "J", "K", "L",  "M", "N", "O",
    "P", "Q", "R",  "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
    "`", "a", "b",  "c", "d", "e", "f", "g", "h", "i", "j", "k", "l",  "m", "n", "o",
    "p", "q", "r",  "s", "t", "u", "v", "w", "x", "y", "z", "{", "|",  "}", "~"};

// The first code point of a UTF-8 sequence.
uint32_t first_code_point(const std::string& s) {
  if (s.empty()) return 0;
  auto b = [&](std::size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(s[i])); };
  if (b(0) < 0x80) return b(0);
  if (b(0) < 0xE0 && s.size() >= 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
  if (b(0) < 0xF0 && s.size() >= 3)
    return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
  if (s.size() >= 4)
    return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  return 0;
}

// Characters of JIS X 0208 that are not CJK or full-width forms (Greek,
// Cyrillic, symbols, box drawing) have the East Asian "ambiguous" width.
bool ambiguous_width(const std::string& s) {
  uint32_t cp = first_code_point(s);
  bool wide = (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
              (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
              (cp >= 0xFF00 && cp <= 0xFF60) || (cp >= 0xFFE0 && cp <= 0xFFE6) || cp >= 0x20000;
  return !wide;
}

}  // namespace

CellGlyphs::CellGlyphs() {
  iconv_t cd = iconv_open("UTF-8", "EUC-JP-MS");
  if (cd == reinterpret_cast<iconv_t>(-1)) cd = iconv_open("UTF-8", "EUC-JP");
  iconv_ = cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd;
}

CellGlyphs::~CellGlyphs() {
  if (iconv_ != nullptr) iconv_close(static_cast<iconv_t>(iconv_));
}

std::string_view CellGlyphs::ank(uint8_t code) {
  // Control codes have no glyph: blank, as the hex editor's character
  // column shows them.
  if (code < 0x20 || code == 0x7F || code == 0xA0) return " ";
  if (code >= 0x20 && code <= 0x7E) return ascii[code - 0x20];
  if (code >= 0x80 && code <= 0x9F) return graphics_80[code - 0x80];
  if (code >= 0xA1 && code <= 0xDF) return katakana[code - 0xA1];
  if (code >= 0xE0 && code <= 0xF0) return graphics_e0[code - 0xE0];
  if (code == 0xFC) return "\\";
  return "?";  // graphics without a one-column form
}

const std::string& CellGlyphs::kanji(uint8_t jis1, uint8_t jis2) {
  uint16_t key = static_cast<uint16_t>(jis1 << 8 | jis2);
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  std::string out = "〓";
  if (iconv_ != nullptr && jis1 >= 0x21 && jis1 <= 0x7E && jis2 >= 0x21 && jis2 <= 0x7E) {
    char in[2] = {static_cast<char>(jis1 | 0x80), static_cast<char>(jis2 | 0x80)};
    char buf[8];
    char* src = in;
    std::size_t src_left = 2;
    char* dst = buf;
    std::size_t dst_left = sizeof buf;
    auto cd = static_cast<iconv_t>(iconv_);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &src_left, &dst, &dst_left) != static_cast<std::size_t>(-1) &&
        src_left == 0 && dst != buf)
      out.assign(buf, static_cast<std::size_t>(dst - buf));
  }
  return cache_.emplace(key, std::move(out)).first->second;
}

void CellGlyphs::map_row(const TextVram& vram, int row, Glyph* out) {
  for (int c = 0; c < TextVram::columns; ++c) {
    const Cell& cell = vram.at(c, row);
    Glyph& g = out[c];
    g = Glyph{};
    bool visible = (cell.attr & attr_visible) != 0;
    g.attr = visible ? cell.attr : 0;
    if ((cell.code & 0xFF00) == 0) {
      g.text = visible ? ank(static_cast<uint8_t>(cell.code)) : " ";
      continue;
    }
    // A kanji shows only where a left half is followed by its right half.
    bool left = (cell.code & 0x0080) == 0;
    if (left && c + 1 < TextVram::columns) {
      const Cell& next = vram.at(c + 1, row);
      if (next.code == (cell.code | 0x0080) && visible && (next.attr & attr_visible) != 0) {
        g.text = kanji(static_cast<uint8_t>((cell.code & 0x7F) + 0x20),
                       static_cast<uint8_t>(cell.code >> 8));
        g.width = 2;
        g.ambiguous = ambiguous_width(g.text);
        Glyph& right = out[c + 1];
        right = Glyph{};
        right.width = 0;
        right.attr = g.attr;
        ++c;
        continue;
      }
    }
    g.text = " ";  // half of a kanji without its other half
  }
}

}  // namespace rw

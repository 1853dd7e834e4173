// How the cells of the text screen look on a UTF-8 display: ANK characters,
// the PC-9801 ANK graphics as box-drawing and block characters, half-width
// katakana, and kanji (a left and a right cell together) as one double-width
// character converted from JIS X 0208. Shared by the terminal renderer and
// the headless screen dump, so both show the same thing.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/terminal/text_vram.h"

namespace rw {

struct Glyph {
  std::string text;        // UTF-8; empty for the right half of a kanji
  int width = 1;           // display columns: 1, 2 for a kanji, 0 for its right half
  bool ambiguous = false;  // a kanji whose character some terminals draw one column wide
  uint8_t attr = 0;        // the attribute it is shown in; 0 for an invisible cell
  friend bool operator==(const Glyph&, const Glyph&) = default;
};

class CellGlyphs {
 public:
  CellGlyphs();
  ~CellGlyphs();
  CellGlyphs(const CellGlyphs&) = delete;
  CellGlyphs& operator=(const CellGlyphs&) = delete;

  // The glyphs of row `row` of the screen, one per cell.
  void map_row(const TextVram& vram, int row, Glyph* out);

  // The UTF-8 form of an ANK character code (one display column).
  static std::string_view ank(uint8_t code);

 private:
  // The character of a JIS X 0208 code ("〓" when it has none).
  const std::string& kanji(uint8_t jis1, uint8_t jis2);

  void* iconv_;  // iconv_t from EUC-JP
  std::unordered_map<uint16_t, std::string> cache_;
};

}  // namespace rw

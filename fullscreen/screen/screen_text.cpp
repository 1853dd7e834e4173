// The text operations of TextScreen: Shift-JIS to cell codes and the writing
// of texts into a row.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fullscreen/screen/screen_codes.h"
#include "fullscreen/screen/text_screen.h"

namespace rw {

uint16_t TextScreen::sjis_pair_to_cell(uint8_t lead, uint8_t trail) {
  uint8_t r = lead <= 0x9F ? static_cast<uint8_t>(lead - 0x71) : static_cast<uint8_t>(lead - 0xB1);
  r = static_cast<uint8_t>(r * 2 + 1);
  uint8_t s2 = trail;
  if (s2 > 0x7F) s2 = static_cast<uint8_t>(s2 - 1);
  if (s2 >= 0x9E) {
    s2 = static_cast<uint8_t>(s2 - 0x7D);
    r = static_cast<uint8_t>(r + 1);
  } else {
    s2 = static_cast<uint8_t>(s2 - 0x1F);
  }
  return static_cast<uint16_t>(s2 * 256 + static_cast<uint8_t>(r - 0x20));
}

// A lead byte at the very end of a text (no trail byte before the end) stays
// a single ANK cell: the text's end is never taken as a trail byte.
std::vector<uint16_t> TextScreen::sjis_to_cells(std::string_view text) {
  std::vector<uint16_t> cells;
  cells.reserve(text.size() + 1);
  std::size_t i = 0;
  while (i < text.size() && text[i] != '\0') {
    auto b = static_cast<uint8_t>(text[i]);
    bool has_trail = i + 1 < text.size() && text[i + 1] != '\0';
    if (is_sjis_lead(b) && has_trail) {
      uint16_t code = sjis_pair_to_cell(b, static_cast<uint8_t>(text[i + 1]));
      cells.push_back(static_cast<uint16_t>(code & ~0x0080));
      cells.push_back(static_cast<uint16_t>(code | 0x0080));
      i += 2;
    } else {
      cells.push_back(b);
      ++i;
    }
  }
  cells.push_back(0x0000);
  return cells;
}

std::vector<uint16_t> TextScreen::cells_of(std::string_view text, int n, uint16_t pad) {
  std::vector<uint16_t> cells = sjis_to_cells(text);
  cells.resize(static_cast<std::size_t>(std::max(n, 0)), pad);
  return cells;
}

// The text's end writes the zero code (shown blank), and so does every cell
// that a caller asks beyond it.
void TextScreen::put_text(int column, int row, int n, std::string_view text, uint8_t attr) {
  std::vector<uint16_t> cells = cells_of(text, n, 0x0000);
  write_cells(column, row, n, cells.data(), attr);
}

void TextScreen::put_field(int column, int row, int n, std::string_view text, uint8_t attr) {
  std::vector<uint16_t> cells = sjis_to_cells(text);
  cells.pop_back();  // the text's end is padded with blanks instead
  cells.resize(static_cast<std::size_t>(std::max(n, 0)), cell_blank);
  write_cells(column, row, n, cells.data(), attr);
}

// The text stands on a frame line: its blanks, and every cell after its end,
// are drawn as the horizontal rule so that the line stays unbroken.
void TextScreen::put_rule_text(int column, int row, int n, std::string_view text, uint8_t attr) {
  std::vector<uint16_t> cells = sjis_to_cells(text);
  cells.pop_back();
  cells.resize(static_cast<std::size_t>(std::max(n, 0)), cell_hrule);
  for (uint16_t& c : cells)
    if (c == cell_blank) c = cell_hrule;
  write_cells(column, row, n, cells.data(), attr);
}

void TextScreen::title_bar(std::string_view text) {
  put_field(0, 0, columns, text, attr_white_reverse);
}

void TextScreen::put_ank_string(int position, std::string_view text) {
  for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
    int p = position + static_cast<int>(i);
    if (p < 0) continue;
    if (p >= columns * rows) break;
    Cell& cell = vram_.cells[static_cast<std::size_t>(p)];
    cell.code = static_cast<uint16_t>((cell.code & 0xFF00) | static_cast<uint8_t>(text[i]));
  }
}

void TextScreen::put_ank_cells(int column, int row, std::string_view bytes, uint8_t attr) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const int c = column + static_cast<int>(i);
    if (c >= columns) break;
    if (c >= 0 && row >= 0 && row < rows)
      vram_.at(c, row) = Cell{static_cast<uint8_t>(bytes[i]), attr};
  }
}

}  // namespace rw

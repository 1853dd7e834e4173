/*
 * Turns the text screen into plain strings with no terminal involved. The text functions all go
 * through row_text, which maps a whole row to glyphs and joins the texts of the wanted columns;
 * attr_line reads the attribute bytes directly instead.
 */
#include "platform/terminal/screen_dump.h"

#include <algorithm>

#include "platform/terminal/cell_glyphs.h"

namespace rw {

namespace {

std::string row_text(CellGlyphs& glyphs, const TextVram& vram, int column, int row, int n,
                     bool trim) {
  Glyph g[TextVram::columns];
  glyphs.map_row(vram, row, g);
  std::string line;
  // Cells outside the row are skipped rather than padded: column -2 with n 5 yields columns 0 to
  // 2.
  for (int c = std::max(column, 0); c < std::min(column + n, TextVram::columns); ++c)
    line += g[c].text;
  if (trim) {
    std::size_t end = line.find_last_not_of(' ');
    line.resize(end == std::string::npos ? 0 : end + 1);
  }
  return line;
}

}  // namespace

std::string screen_text(const TextVram& vram, int column, int row, int n, bool trim) {
  CellGlyphs glyphs;
  return row_text(glyphs, vram, column, row, n, trim);
}

std::string screen_line(const TextVram& vram, int row, bool trim) {
  return screen_text(vram, 0, row, TextVram::columns, trim);
}

std::string screen_dump(const TextVram& vram) {
  CellGlyphs glyphs;
  std::string out;
  for (int r = 0; r < TextVram::rows - 1; ++r) {
    out += row_text(glyphs, vram, 0, r, TextVram::columns, true);
    // A blank row still adds its newline, so line numbers match screen rows.
    out += '\n';
  }
  return out;
}

std::string attr_line(const TextVram& vram, int row) {
  std::string line;
  for (int c = 0; c < TextVram::columns; ++c) {
    uint8_t a = vram.at(c, row).attr;
    char ch = '?';
    // Tested first, so a hidden cell gives "-" whatever its colour: E0h is "-", not ".".
    if ((a & attr_visible) == 0)
      ch = '-';
    else if (a == 0xE1)
      ch = '.';
    else if (a == 0xE5)
      ch = 'R';
    else if (a == 0xA1)
      ch = 'c';
    else if (a == 0x81)
      ch = 'g';
    else if (a == 0xC9)
      ch = 'y';
    else if (a == 0x41)
      ch = 'r';
    line += ch;
  }
  return line;
}

}  // namespace rw

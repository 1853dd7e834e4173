/*
 * Changes the cells held in vram_, which has the program's 24 rows and the system row below them.
 * The single-cell calls check their position and report a bad one through diag; frames and
 * attribute runs are built from them. Block writes, clearing and scrolling cut their range to the
 * screen silently, and scrolling copies row by row through read_cells and write_cells. The two
 * last-row operations bypass these limits and keep the flag last_row_drawn in step with the row.
 */
#include "fullscreen/screen/text_screen.h"

#include <algorithm>

#include "core/base/services/console.h"
#include "core/base/text/strf.h"
#include "fullscreen/screen/screen_codes.h"

namespace rw {

void TextScreen::diag(std::string_view text) const {
  if (console_ != nullptr) console_->write(text);
}

int TextScreen::yprt(int column, int row, uint16_t code, uint8_t attr) {
  if (column < 0 || column >= columns) {
    diag(strf("x over in yprt a = %x b = %x \n", code, attr));
    return -1;
  }
  if (row < 0 || row >= rows) {
    diag(strf("y over in yprt a = %x b = %x \n", code, attr));
    return -1;
  }
  vram_.at(column, row) = Cell{code, attr};
  return 0;
}

int TextScreen::yget(int column, int row, Cell& cell) const {
  if (column < 0 || column >= columns) {
    diag("x over in yget \n");
    return -1;
  }
  if (row < 0 || row >= rows) {
    diag("y over in yget \n");
    return -1;
  }
  cell = vram_.at(column, row);
  return 0;
}

int TextScreen::atr(int column, int row, uint8_t attr) {
  if (column < 0 || column >= columns) {
    diag("x over in atr \n");
    return -1;
  }
  if (row < 0 || row >= rows) {
    diag("y over in atr \n");
    return -1;
  }
  vram_.at(column, row).attr = attr;
  return 0;
}

void TextScreen::write_cells(int column, int row, int n, const uint16_t* codes, uint8_t attr) {
  if (row < 0 || row >= rows) return;
  for (int i = 0; i < n; ++i) {
    int c = column + i;
    // The index into codes follows i, not the clipped column: from column -2, codes[2] lands in
    // column 0.
    if (c >= 0 && c < columns) vram_.at(c, row) = Cell{codes[i], attr};
  }
}

void TextScreen::read_cells(int column, int row, int n, uint16_t* codes, uint8_t* attrs) const {
  for (int i = 0; i < n; ++i) {
    int c = column + i;
    // Cells off the screen read as code 0 and attribute 0, so all n entries are filled and both
    // arrays need room for n.
    Cell cell{0, 0};
    if (inside(c, row)) cell = vram_.at(c, row);
    codes[i] = cell.code;
    attrs[i] = cell.attr;
  }
}

void TextScreen::clear_area(int column, int row, int width, int height) {
  for (int r = std::max(row, 0); r < std::min(row + height, rows); ++r)
    for (int c = std::max(column, 0); c < std::min(column + width, columns); ++c)
      vram_.at(c, r) = Cell{cell_blank, attr_white};
}

void TextScreen::clear_screen() { clear_area(0, 0, columns, rows); }

void TextScreen::draw_frame(int column, int row, int width, int height, uint8_t attr) {
  // The edges are inclusive: column 40 with width 35 ends at column 74. Parts off the screen are
  // dropped by yprt, with one diagnostic per cell.
  int right = column + width - 1;
  int bottom = row + height - 1;
  yprt(column, row, cell_top_left, attr);
  yprt(column, bottom, cell_bottom_left, attr);
  yprt(right, row, cell_top_right, attr);
  yprt(right, bottom, cell_bottom_right, attr);
  for (int c = column + 1; c <= right - 1; ++c) {
    yprt(c, row, cell_hrule, attr);
    yprt(c, bottom, cell_hrule, attr);
  }
  for (int r = row + 1; r <= bottom - 1; ++r) {
    yprt(column, r, cell_vrule, attr);
    yprt(right, r, cell_vrule, attr);
  }
}

void TextScreen::put_last_row(std::string_view text, uint8_t attr) {
  const std::vector<uint16_t> codes = cells_of(text, columns, ' ');
  // Row index 24 is written directly because write_cells refuses it; cells_of has already made
  // exactly 80 codes.
  for (int c = 0; c < columns; ++c) vram_.at(c, rows) = {codes[static_cast<std::size_t>(c)], attr};
  vram_.last_row_drawn = true;
}

void TextScreen::release_last_row() {
  for (int c = 0; c < columns; ++c) vram_.at(c, rows) = Cell{};
  vram_.last_row_drawn = false;
}

void TextScreen::fill_attr(int column, int row, int n, uint8_t attr) {
  for (int i = 0; i < n; ++i) atr(column + i, row, attr);
}

// Rows are moved whole within the part of the rectangle that lies on the
// screen; each moved row takes the attribute of the first cell of its source.
void TextScreen::scroll_area_down(int column, int row, int width, int height) {
  int top = std::max(row, 0);
  int bottom = std::min(row + height, rows) - 1;
  int left = std::max(column, 0);
  // With left at least 0 and the right edge at most 80, n never exceeds the 80-entry buffers
  // below.
  int n = std::min(column + width, columns) - left;
  if (n <= 0) return;
  uint16_t codes[columns];
  uint8_t attrs[columns];
  // Runs from the bottom so that each source row is read before it is overwritten: for rows 3-6, 5
  // goes to 6, 4 to 5, 3 to 4. Row 3 keeps its old content for the caller to redraw.
  for (int k = bottom; k > top; --k) {
    read_cells(left, k - 1, n, codes, attrs);
    write_cells(left, k, n, codes, attrs[0]);
  }
}

void TextScreen::scroll_area_up(int column, int row, int width, int height) {
  int top = std::max(row, 0);
  int bottom = std::min(row + height, rows) - 1;
  int left = std::max(column, 0);
  int n = std::min(column + width, columns) - left;
  if (n <= 0) return;
  uint16_t codes[columns];
  uint8_t attrs[columns];
  // The mirrored order, from the top; here the bottom row keeps its old content.
  for (int k = top; k < bottom; ++k) {
    read_cells(left, k + 1, n, codes, attrs);
    write_cells(left, k, n, codes, attrs[0]);
  }
}

}  // namespace rw

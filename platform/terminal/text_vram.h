// The display memory of the text screen: 80 columns by 25 rows, each cell a
// 16-bit character code and an 8-bit attribute, plus the on/off state of the
// hardware cursor. It is a plain value; the full-screen front end draws into
// it and the terminal renderer (or the headless dump) shows it.
//
// Cell codes: an ANK character has the character code in the low byte and 00h
// in the high byte. A kanji takes two adjacent cells holding its JIS X 0208
// code (low byte = first JIS byte - 20h, high byte = second JIS byte); bit 7
// of the low byte is 0 in the left cell and 1 in the right cell.
//
// Attribute: bit 0 visible, bit 1 blink, bit 2 reverse, bit 3 underline,
// bit 4 vertical line, bits 5-7 colour (bit 5 blue, bit 6 red, bit 7 green).
#pragma once

#include <array>
#include <cstdint>

namespace rw {

struct Cell {
  uint16_t code = 0x0020;
  uint8_t attr = 0xE1;
  friend bool operator==(const Cell&, const Cell&) = default;
};

struct TextVram {
  static constexpr int columns = 80;
  static constexpr int rows = 25;
  static constexpr int cell_count = columns * rows;

  std::array<Cell, cell_count> cells{};
  bool cursor_visible = true;
  // Row 24 is the terminal's own (its shell line) unless a screen that uses
  // it says so while it is shown.
  bool last_row_drawn = false;

  Cell& at(int column, int row) { return cells[static_cast<std::size_t>(row * columns + column)]; }
  const Cell& at(int column, int row) const {
    return cells[static_cast<std::size_t>(row * columns + column)];
  }
  friend bool operator==(const TextVram&, const TextVram&) = default;
};

// Attribute bits.
inline constexpr uint8_t attr_visible = 0x01;
inline constexpr uint8_t attr_blink = 0x02;
inline constexpr uint8_t attr_reverse = 0x04;
inline constexpr uint8_t attr_underline = 0x08;
inline constexpr uint8_t attr_vline = 0x10;

}  // namespace rw

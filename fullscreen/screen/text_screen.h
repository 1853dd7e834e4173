// The text screen of the full-screen program and every drawing operation on
// it. Rows 0-23 are the program's; row 24 belongs to the system and is only
// written through put_last_row, by a screen that uses it while it is shown. Texts are Shift-JIS
// byte strings (one byte, one cell); a zero byte ends a text early.
//
// The checked cell operations (yprt, yget, atr) report an out-of-range
// position on the console and do nothing. Every other operation clips at the
// edges of rows 0-23, so no call can write outside the screen or into row 24.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/terminal/text_vram.h"

namespace rw {

class Console;

class TextScreen {
 public:
  static constexpr int columns = 80;
  static constexpr int rows = 24;  // rows the program draws on

  // `console` receives the diagnostics of yprt, yget and atr; may be null.
  explicit TextScreen(Console* console = nullptr) : console_(console) {}

  const TextVram& vram() const { return vram_; }
  TextVram& vram() { return vram_; }

  // Cells. yprt, yget and atr return 0, or -1 outside columns 0-79 / rows 0-23.
  int yprt(int column, int row, uint16_t code, uint8_t attr);
  int yget(int column, int row, Cell& cell) const;
  int atr(int column, int row, uint8_t attr);
  void write_cells(int column, int row, int n, const uint16_t* codes, uint8_t attr);
  void read_cells(int column, int row, int n, uint16_t* codes, uint8_t* attrs) const;

  // Texts.
  static std::vector<uint16_t> sjis_to_cells(std::string_view text);
  static uint16_t sjis_pair_to_cell(uint8_t lead, uint8_t trail);
  static bool is_sjis_lead(uint8_t byte) { return (byte >= 0x80 && byte <= 0x9F) || byte >= 0xE0; }
  void put_text(int column, int row, int n, std::string_view text, uint8_t attr);
  void put_field(int column, int row, int n, std::string_view text, uint8_t attr);
  void put_rule_text(int column, int row, int n, std::string_view text, uint8_t attr);
  void title_bar(std::string_view text);
  void put_ank_string(int position, std::string_view text);
  // Each byte of `bytes` as one ANK cell (high byte 00h) from (column, row),
  // in `attr`, clipped at the row's end. For bytes that are no text: the
  // graphic codes 80h-9Fh and E0h-FFh stay single cells here, where the text
  // operations would pair them with the next byte as a double-byte character.
  void put_ank_cells(int column, int row, std::string_view bytes, uint8_t attr);

  // Areas.
  void clear_area(int column, int row, int width, int height);
  void clear_screen();
  void draw_frame(int column, int row, int width, int height, uint8_t attr);
  void fill_attr(int column, int row, int n, uint8_t attr);
  void scroll_area_down(int column, int row, int width, int height);
  void scroll_area_up(int column, int row, int width, int height);

  // Row 24 for a screen that uses it: `text` (Shift-JIS) on all 80 cells in
  // `attr`, and the row shown from now on. release_last_row blanks it and
  // gives it back to the system.
  void put_last_row(std::string_view text, uint8_t attr);
  void release_last_row();

  // The blinking hardware cursor.
  void cursor_show() { vram_.cursor_visible = true; }
  void cursor_hide() { vram_.cursor_visible = false; }

 private:
  static bool inside(int column, int row) {
    return column >= 0 && column < columns && row >= 0 && row < rows;
  }
  void diag(std::string_view text) const;
  // The cells of `text` padded (or cut) to exactly n cells with `pad`.
  static std::vector<uint16_t> cells_of(std::string_view text, int n, uint16_t pad);

  TextVram vram_;
  Console* console_;
};

}  // namespace rw

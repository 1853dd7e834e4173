// Shows the text screen on an ANSI terminal (UTF-8), writing only what
// changed since the last frame. Rows 0-23 are drawn; row 24 stays the
// terminal's, but for a screen that sets last_row_drawn (a change of that
// flag redraws the whole screen, which clears row 24 again). Attributes become SGR: the colour bits
// a foreground colour (white is the terminal's own foreground, so the screen reads on light and
// dark terminals alike), reverse, underline and blink; an invisible cell is
// a plain blank. The vertical-line bit has no terminal form and is not shown.
//
// Each frame starts with the terminal's cursor position unknown and ends
// with the attributes reset, so that text written to the terminal between
// frames (a diagnostic on the console) cannot leave a frame in wrong
// colours or at a wrong place. The hardware cursor, when on, stands at the
// start of row 24.
#pragma once

#include <array>
#include <string>
#include <unordered_map>

#include "platform/terminal/cell_glyphs.h"
#include "platform/terminal/text_vram.h"

namespace rw {

class TerminalRenderer {
 public:
  static constexpr int draw_rows = 24;  // without last_row_drawn

  // `sjis_output`: the terminal takes Shift-JIS (its locale says so): texts
  // go out as their Shift-JIS bytes - a kanji as the two bytes it was typed
  // in, half-width katakana as one byte - and the frame and block graphics,
  // whose Shift-JIS forms are two columns wide, as the ASCII "-", "|", "+"
  // and "#".
  explicit TerminalRenderer(bool sjis_output = false) : sjis_(sjis_output) {}

  // Appends to `out` what the terminal needs to show `vram`, given the
  // terminal's size. Smaller than 80 x 25, the terminal gets a message
  // instead; the screen is drawn whole once it is large enough again.
  void render(const TextVram& vram, int term_columns, int term_rows, std::string& out);

  // The next frame redraws everything (after the terminal was disturbed).
  void invalidate() { valid_ = false; }

  // The message a too-small terminal shows.
  static std::string too_small_message(int term_columns, int term_rows);
  // Whether the last frame was that message.
  bool showing_note() const { return small_columns_ >= 0; }

 private:
  using Row = std::array<Glyph, TextVram::columns>;

  void move_to(int column, int row, std::string& out);
  void set_attr(uint8_t attr, std::string& out);
  void draw_row(int row, const Row& now, const Row* before, std::string& out);

  // The bytes of a glyph for this terminal.
  const std::string& encoded(const Glyph& g);

  bool sjis_;
  std::unordered_map<std::string, std::string> sjis_cache_;
  CellGlyphs glyphs_;
  std::array<Row, TextVram::rows> shown_{};
  std::array<std::array<Cell, TextVram::columns>, TextVram::rows> cells_{};
  bool valid_ = false;
  bool last_row_drawn_ = false;
  bool cursor_visible_ = false;
  int small_columns_ = -1;  // the size the too-small message was shown for
  int small_rows_ = -1;

  // The terminal's state while a frame is written.
  int cur_column_ = -1;  // -1: unknown
  int cur_row_ = -1;
  std::string cur_sgr_;  // the last SGR sent; empty: not known
};

}  // namespace rw

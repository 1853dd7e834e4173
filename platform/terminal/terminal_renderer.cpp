/*
 * Builds the escape sequences and text that bring a terminal from the last frame to the current
 * display memory. render() picks between the too-small note, a full redraw and an update, and
 * passes each changed row to draw_row, which moves, sets attributes and emits glyphs cell by cell.
 * Two kinds of state drive this: the cells and glyphs kept from the last frame, and the cursor
 * position and SGR tracked while one frame is written, which let redundant sequences be left out.
 */
#include "platform/terminal/terminal_renderer.h"

#include "core/base/text/sjis.h"
#include "core/base/text/strf.h"

namespace rw {
namespace {

constexpr const char* reset = "\x1b[0m";

// ANSI colour number of the colour bits (bit 5 blue, bit 6 red, bit 7 green).
int ansi_colour(uint8_t attr) {
  // The blue and red bits swap ends on the way to ANSI order: A1h has blue and green set, giving 2
  // + 4 = 6, cyan, sent as SGR 36.
  int blue = (attr >> 5) & 1, red = (attr >> 6) & 1, green = (attr >> 7) & 1;
  return red | green << 1 | blue << 2;
}

}  // namespace

std::string TerminalRenderer::too_small_message(int term_columns, int term_rows) {
  return strf("romwriter needs a terminal of at least 80 x 25 characters; this one has %d x %d.",
              term_columns, term_rows);
}

void TerminalRenderer::move_to(int column, int row, std::string& out) {
  // An unknown position (-1) matches no real cell, so it forces an absolute move.
  if (column == cur_column_ && row == cur_row_) return;
  out += strf("\x1b[%d;%dH", row + 1, column + 1);
  cur_column_ = column;
  cur_row_ = row;
}

void TerminalRenderer::set_attr(uint8_t attr, std::string& out) {
  // Every sequence starts with 0, so nothing carries over from the previous cell and the whole
  // string can be compared with the last one sent.
  std::string sgr = "\x1b[0";
  if (attr != 0) {
    if (attr & attr_underline) sgr += ";4";
    if (attr & attr_blink) sgr += ";5";
    if (attr & attr_reverse) sgr += ";7";
    int colour = ansi_colour(attr);
    if (colour != 7) sgr += strf(";%d", 30 + colour);
  }
  sgr += 'm';
  if (sgr == cur_sgr_) return;
  cur_sgr_ = sgr;
  out += sgr;
}

const std::string& TerminalRenderer::encoded(const Glyph& g) {
  if (!sjis_) return g.text;
  auto it = sjis_cache_.find(g.text);
  if (it != sjis_cache_.end()) return it->second;
  std::string bytes = sjis(g.text);
  if (g.width == 1 && (bytes.size() > 1 || (bytes == "?" && g.text != "?"))) {
    // A one-column graphic with only a two-column Shift-JIS form, or none.
    static const std::string_view horizontal[] = {"─", "═", "▁", "▂", "▃"};
    static const std::string_view vertical[] = {"│", "▎", "▍", "▌", "▋", "▊", "▉"};
    bytes = "+";
    for (std::string_view h : horizontal)
      if (g.text == h) bytes = "-";
    for (std::string_view v : vertical)
      if (g.text == v) bytes = "|";
    if (g.text == "█" || g.text == "▄" || g.text == "▅" || g.text == "▆" || g.text == "▇")
      bytes = "#";
  }
  // The returned reference stays valid as the cache grows, since unordered_map does not move its
  // elements.
  return sjis_cache_.emplace(g.text, std::move(bytes)).first->second;
}

void TerminalRenderer::draw_row(int row, const Row& now, const Row* before, std::string& out) {
  for (int c = 0; c < TextVram::columns; ++c) {
    const Glyph& g = now[static_cast<std::size_t>(c)];
    if (g.width == 0) continue;  // drawn with its left half
    // A wide glyph is also redrawn when only its right cell differs, because that cell is skipped
    // on its own turn.
    bool changed = before == nullptr || g != (*before)[static_cast<std::size_t>(c)] ||
                   (g.width == 2 && now[static_cast<std::size_t>(c + 1)] !=
                                        (*before)[static_cast<std::size_t>(c + 1)]);
    if (!changed) continue;
    move_to(c, row, out);
    set_attr(g.attr, out);
    if (g.ambiguous && !sjis_) {
      // Blank both columns first, so that a terminal drawing the character
      // one column wide leaves no stale right half; then place it afresh.
      out += "  ";
      cur_column_ = -1;
      move_to(c, row, out);
      out += g.text;
      // How far the terminal moved for this character is uncertain, so the next drawn cell must be
      // placed explicitly.
      cur_column_ = -1;
      continue;
    }
    out += encoded(g);
    cur_column_ += g.width;
    if (cur_column_ >= TextVram::columns) cur_column_ = -1;  // the pending wrap
  }
}

void TerminalRenderer::render(const TextVram& vram, int term_columns, int term_rows,
                              std::string& out) {
  std::size_t start = out.size();
  cur_column_ = -1;
  cur_row_ = -1;
  cur_sgr_.clear();
  if (term_columns < TextVram::columns || term_rows < TextVram::rows) {
    if (term_columns != small_columns_ || term_rows != small_rows_) {
      out += reset;
      out += "\x1b[H\x1b[2J";
      out += too_small_message(term_columns, term_rows);
      small_columns_ = term_columns;
      small_rows_ = term_rows;
    }
    // The note has overwritten the screen, so the kept rows no longer describe it and the next
    // fitting frame is full.
    valid_ = false;
    return;
  }
  small_columns_ = small_rows_ = -1;
  // A frame without the last row leaves that row's kept data stale; redrawing in full when the
  // flag changes keeps it from being compared.
  bool full = !valid_ || vram.last_row_drawn != last_row_drawn_;
  last_row_drawn_ = vram.last_row_drawn;
  const int rows = vram.last_row_drawn ? TextVram::rows : draw_rows;
  if (!vram.cursor_visible && (full || cursor_visible_)) out += "\x1b[?25l";
  if (full) {
    out += reset;
    out += "\x1b[H\x1b[2J";
    cur_sgr_ = reset;
  }
  for (int r = 0; r < rows; ++r) {
    const Cell* row_cells = &vram.cells[static_cast<std::size_t>(r * TextVram::columns)];
    auto& kept = cells_[static_cast<std::size_t>(r)];
    // Comparing raw cells first spares unchanged rows the glyph mapping.
    if (!full && std::equal(kept.begin(), kept.end(), row_cells)) continue;
    std::copy(row_cells, row_cells + TextVram::columns, kept.begin());
    Row now;
    glyphs_.map_row(vram, r, now.data());
    Row& before = shown_[static_cast<std::size_t>(r)];
    draw_row(r, now, full ? nullptr : &before, out);
    before = now;
  }
  // Measured from the starting length, as the caller's buffer may already hold text, and before
  // the closing reset is added.
  bool drew = out.size() != start;
  if (!cur_sgr_.empty() && cur_sgr_ != reset) out += reset;
  // Drawing moves the terminal's cursor, so it is put back after any output; the sequence that
  // turns it on is sent only when it was off or the frame is full.
  if (vram.cursor_visible && (drew || full || !cursor_visible_)) {
    out += "\x1b[25;1H";
    if (full || !cursor_visible_) out += "\x1b[?25h";
  }
  cursor_visible_ = vram.cursor_visible;
  valid_ = true;
}

}  // namespace rw

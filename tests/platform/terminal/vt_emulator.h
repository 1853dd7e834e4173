// A small terminal for the renderer tests: it understands exactly the
// sequences a plain ANSI terminal would get from the renderer (cursor
// position, erase display, SGR, cursor on/off) and UTF-8 text with wide
// CJK characters, and records anything else as an error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rw::test {

// Turns terminal output into a grid of cells that a test can compare with the screen. feed splits
// the bytes, put writes each character at the cursor with the pen's attributes, and escape moves
// the cursor, clears the grid or changes the pen. Cursor, pen, grid and errors carry over from one
// feed to the next, so a later frame may send only its changes. A sequence must lie whole within
// one feed, since no partial input is kept.
struct VtCell {
  std::string text = " ";
  bool wide_right = false;  // the second column of a wide character
  int fg = 39;              // 30-37, 39 default
  bool underline = false, blink = false, reverse = false;
};

class VtEmulator {
 public:
  VtEmulator(int columns, int rows)
      : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {}

  void feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      auto b = static_cast<uint8_t>(bytes[i]);
      if (b == 0x1B) {
        i = escape(bytes, i);
      } else if (b < 0x20 || b == 0x7F) {
        errors += "control byte " + std::to_string(b) + "; ";
        ++i;
      } else {
        // The lead byte gives the length: E3h, which begins あ, takes 3 bytes.
        std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        put(std::string(bytes.substr(i, n)));
        i += n;
      }
    }
  }

  // Row r as text (a wide character once), trailing blanks cut.
  std::string line(int r) const {
    std::string s;
    for (int c = 0; c < columns_; ++c)
      if (!at(c, r).wide_right) s += at(c, r).text;
    // A row of blanks finds no last character and gives an empty string.
    std::size_t end = s.find_last_not_of(' ');
    s.resize(end == std::string::npos ? 0 : end + 1);
    return s;
  }
  const VtCell& at(int c, int r) const {
    return cells_[static_cast<std::size_t>(r * columns_ + c)];
  }

  int cursor_column = 0, cursor_row = 0;
  bool cursor_visible = true;
  // Grows and is never cleared here, so one bad byte keeps failing later checks for "".
  std::string errors;

 private:
  VtCell& cell(int c, int r) { return cells_[static_cast<std::size_t>(r * columns_ + c)]; }

  static uint32_t code_point(const std::string& s) {
    auto b = [&](std::size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(s[i])); };
    if (s.size() == 1) return b(0);
    if (s.size() == 2) return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    // For あ, E3 81 82 gives 3000h | 40h | 2 = 3042h.
    if (s.size() == 3) return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
  }
  // A terminal without the East Asian ambiguous-wide setting.
  static bool wide(uint32_t cp) {
    // Half-width katakana begin above FF60h and so stay one column wide.
    return (cp >= 0x3000 && cp <= 0x9FFF) || (cp >= 0xFF01 && cp <= 0xFF60);
  }

  void put(const std::string& ch) {
    int w = wide(code_point(ch)) ? 2 : 1;
    // A wide character that would start in the last column wraps whole. On the bottom row nothing
    // scrolls: writing goes on from column 0 of the same row.
    if (pending_wrap_ || cursor_column + w > columns_) {
      cursor_column = 0;
      cursor_row = std::min(cursor_row + 1, rows_ - 1);
      pending_wrap_ = false;
    }
    // Overwriting either half of a wide character erases all of it.
    for (int c = cursor_column; c < cursor_column + w; ++c) {
      if (cell(c, cursor_row).wide_right && c > 0) cell(c - 1, cursor_row).text = " ";
      if (c + 1 < columns_ && cell(c + 1, cursor_row).wide_right)
        cell(c + 1, cursor_row) = VtCell{};
    }
    VtCell v = pen_;
    v.text = ch;
    cell(cursor_column, cursor_row) = v;
    if (w == 2) {
      VtCell right = pen_;
      // The empty text lets line() give the character once, while this half still carries the
      // pen's attributes.
      right.text = "";
      right.wide_right = true;
      cell(cursor_column + 1, cursor_row) = right;
    }
    cursor_column += w;
    if (cursor_column >= columns_) {
      cursor_column = columns_ - 1;
      // A full row does not wrap until another character comes, so a cursor move straight after
      // column 80 leaves the next row untouched.
      pending_wrap_ = true;
    }
  }

  std::size_t escape(std::string_view s, std::size_t i) {
    if (i + 1 >= s.size() || s[i + 1] != '[') {
      errors += "bad escape; ";
      // Skips the ESC alone; what follows is read as text.
      return i + 1;
    }
    std::size_t j = i + 2;
    std::string params;
    while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';' || s[j] == '?'))
      params += s[j++];
    if (j >= s.size()) {
      errors += "cut sequence; ";
      return j;
    }
    char f = s[j];
    std::vector<int> p;
    std::string num;
    // The added ";" closes the last number, so p is never empty: "4;6" gives 4 and 6, and no
    // parameters give a single 0.
    for (char c : params + ";") {
      if (c == ';') {
        p.push_back(num.empty() ? 0 : std::stoi(num));
        num.clear();
      } else if (c != '?') {
        num += c;
      }
    }
    if (f == 'H') {
      // Positions count from 1, and 0 or a missing number means 1: "4;6H" sets row 3, column 5.
      cursor_row = std::max(p[0], 1) - 1;
      cursor_column = p.size() > 1 ? std::max(p[1], 1) - 1 : 0;
      pending_wrap_ = false;
    } else if (f == 'J' && params == "2") {
      for (VtCell& c : cells_) c = VtCell{};
      for (VtCell& c : cells_) c.fg = 39;
    } else if (f == 'm') {
      // Codes apply in order and add up until a 0: "0;4;33" resets the pen, then underlines in
      // yellow.
      for (int v : p) {
        if (v == 0)
          pen_ = VtCell{};
        else if (v == 4)
          pen_.underline = true;
        else if (v == 5)
          pen_.blink = true;
        else if (v == 7)
          pen_.reverse = true;
        else if (v >= 30 && v <= 37)
          pen_.fg = v;
        else
          errors += "sgr " + std::to_string(v) + "; ";
      }
    } else if ((f == 'l' || f == 'h') && params == "?25") {
      cursor_visible = f == 'h';
    } else {
      errors += std::string("sequence ") + params + f + "; ";
    }
    return j + 1;
  }

  int columns_, rows_;
  std::vector<VtCell> cells_;
  VtCell pen_;
  bool pending_wrap_ = false;
};

}  // namespace rw::test

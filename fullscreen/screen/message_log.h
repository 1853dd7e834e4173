// The message window's memory: a ring of 15 lines of 40 cells, each with its
// attribute. New lines replace the oldest; the window shows the oldest line
// at the top and the newest at the bottom.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace rw {

class TextScreen;

class MessageLog {
 public:
  static constexpr int line_count = 15;
  static constexpr int line_length = 40;

  MessageLog() { msg_reset(); }

  // Appends one line (cut after 40 bytes, never inside a double-byte
  // character); it is drawn by the next msg_show. A "\n" in the text ends a
  // line: "a\n" is the line "a", "a\nb" the lines "a" and "b".
  void msg_push(std::string_view text, uint8_t attr);
  void msg_puts(std::string_view text);
  // As msg_push, but a text longer than a line goes on over as many lines as
  // it needs, each broken after its last blank that fits (or after 40 bytes,
  // never inside a double-byte character): for the program's own detail
  // lines (file names with reasons, summaries), which must not lose their end.
  void msg_push_wrapped(std::string_view text, uint8_t attr);
  // All 15 lines become 40 blanks; lines never written stay invisible (00h).
  void msg_reset();

  // The window: frame at column 37, row 2, 42 x 17, lines on rows 3-17.
  void msg_show(TextScreen& scr) const;
  void msg_hide(TextScreen& scr) const;

  // Line k of the window (0 = oldest) as it is held, and its attribute.
  std::string_view line(int k) const;
  uint8_t line_attr(int k) const;

 private:
  void push_line(std::string_view text, uint8_t attr);

  std::array<std::array<char, line_length + 1>, line_count> lines_{};
  std::array<uint8_t, line_count> attrs_{};
  int head_ = 0;
};

}  // namespace rw

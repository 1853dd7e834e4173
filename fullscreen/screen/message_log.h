// The message window's memory: lines of 40 cells, each with its attribute.
// The window shows 15 of them, the oldest at the top and the newest at the
// bottom; the lines that left the window stay behind it (1024 lines are
// held in all) and the window can be scrolled back over them (scroll_key).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/base/text/language.h"

namespace rw {

class TextScreen;

class MessageLog {
 public:
  static constexpr int line_count = 15;
  static constexpr int line_length = 40;
  // Lines held: the window's 15 and the scroll-back behind them.
  static constexpr int kept_lines = 1024;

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
  // The scroll-back is emptied.
  void msg_reset();

  // The window: frame at column 37, row 2, 42 x 17, lines on rows 3-17.
  // Scrolled back, the frame's bottom line says how many newer lines follow.
  void msg_show(TextScreen& scr) const;
  // Blanks the window; it shows the newest lines again the next time.
  void msg_hide(TextScreen& scr);

  // While the window is shown: up / down move it one line back / on, the
  // page keys 15 lines; never before the oldest line kept nor beyond the
  // newest. True for these four keys (the window is then to be shown
  // again), false for every other key.
  bool scroll_key(int key);
  // Lines the window is moved back from the newest (0: the newest show).
  int scrolled_back() const { return back_; }

  // The language of the window's title.
  Lang lang = Lang::ja;

  // Line k of the window (0 = oldest) as it stands with the newest lines
  // shown, and its attribute.
  std::string_view line(int k) const;
  uint8_t line_attr(int k) const;

 private:
  using Line = std::array<char, line_length + 1>;
  void push_line(std::string_view text, uint8_t attr);
  // Line k of the window scrolled back by `back` lines.
  const Line& held(int k, int back) const;
  uint8_t held_attr(int k, int back) const;
  int most_back() const;

  std::array<Line, kept_lines> lines_{};
  std::array<uint8_t, kept_lines> attrs_{};
  // Lines ever held: the 15 blank ones of the start and every one pushed;
  // line i is kept in slot i mod kept_lines.
  int64_t total_ = line_count;
  // The oldest line the window scrolls back to: the first one pushed (the
  // blank lines of the start are not scrolled to), after msg_reset the next.
  int64_t first_ = line_count;
  int back_ = 0;
};

}  // namespace rw

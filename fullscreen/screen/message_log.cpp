/*
 * Stores message lines in a ring of kept_lines slots and draws a window of line_count of them. The
 * push routines cut a text into lines and store each at total_ modulo the ring size; total_ is
 * never set back. The window is found by counting back from total_, further by back_ when
 * scrolled, and first_ limits how far that may go. Pushing and scrolling change only this memory,
 * so msg_show must follow before the screen shows the result.
 */
#include "fullscreen/screen/message_log.h"

#include <algorithm>
#include <string>

#include "core/base/text/labels.h"
#include "core/base/text/sjis.h"
#include "fullscreen/screen/screen_codes.h"
#include "fullscreen/screen/text_screen.h"
#include "platform/terminal/key_codes.h"

namespace rw {
namespace {

// The frame takes one cell on each side, so width and height must stay line_length + 2 and
// line_count + 2.
constexpr int window_column = 37;
constexpr int window_row = 2;
constexpr int window_width = 42;
constexpr int window_height = 17;

// How many bytes of `text` fit into `limit` bytes without splitting a
// double-byte character.
std::size_t fitting_length(std::string_view text, std::size_t limit) {
  std::size_t i = 0;
  while (i < text.size() && text[i] != '\0') {
    bool lead = TextScreen::is_sjis_lead(static_cast<uint8_t>(text[i]));
    std::size_t n = lead && i + 1 < text.size() && text[i + 1] != '\0' ? 2 : 1;
    // With limit 40, a double-byte character starting at byte 39 would need 41 bytes, so the
    // result is 39.
    if (i + n > limit) break;
    i += n;
  }
  return i;
}

}  // namespace

// A line end in the text ends the window line there: the text after it
// (if any) is the next line, and a final line end adds nothing more. No
// line-end byte is ever kept as a cell.
void MessageLog::msg_push(std::string_view text, uint8_t attr) {
  text = text.substr(0, text.find('\0'));
  for (std::size_t nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n')) {
    push_line(text.substr(0, nl), attr);
    text.remove_prefix(nl + 1);
    // Without this return, "a\n" would add an empty second line. An empty text never enters the
    // loop and still pushes one blank line.
    if (text.empty()) return;
  }
  push_line(text, attr);
}

void MessageLog::push_line(std::string_view text, uint8_t attr) {
  const auto slot = static_cast<std::size_t>(total_ % kept_lines);
  auto& l = lines_[slot];
  std::size_t n = fitting_length(text, line_length);
  // Blanks go in first because a reused slot still holds its old line, whose end would show behind
  // a shorter text.
  l.fill(' ');
  text.copy(l.data(), n);
  l[line_length] = '\0';
  attrs_[slot] = attr;
  ++total_;
  back_ = 0;  // a new line shows the newest ones again
}

void MessageLog::msg_puts(std::string_view text) { msg_push(text, attr_white); }

void MessageLog::msg_push_wrapped(std::string_view text, uint8_t attr) {
  text = text.substr(0, text.find('\0'));
  for (;;) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    while (line.size() > static_cast<std::size_t>(line_length)) {
      std::size_t cut = fitting_length(line, line_length);
      // Looking one byte past the cut finds a blank right after a word that fills the line
      // exactly, so 40 letters and a blank are cut at 40. A blank at index 0 is not used, as it
      // would push an empty line.
      const std::size_t blank = line.substr(0, cut + 1).find_last_of(' ');
      if (blank != std::string_view::npos && blank > 0) cut = blank;
      push_line(line.substr(0, cut), attr);
      line.remove_prefix(cut);
      while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    }
    if (nl == std::string_view::npos) {
      // A rest that was only blanks has been stripped to nothing and adds no line, while an empty
      // text still gives one.
      if (!line.empty() || text.empty()) push_line(line, attr);
      return;
    }
    push_line(line, attr);
    text.remove_prefix(nl + 1);
    if (text.empty()) return;
  }
}

// Every held line becomes blanks (the attributes stay: a line never
// written stays invisible) and there is nothing to scroll back to.
void MessageLog::msg_reset() {
  for (auto& l : lines_) {
    l.fill(' ');
    l[line_length] = '\0';
  }
  // Counting goes on from total_, so scrolling back is possible again only after more than
  // line_count new lines.
  first_ = total_;
  back_ = 0;
}

// After 100 pushes on a new log, total_ is 115 and first_ 15, which allows 85 lines back. After
// 2000 the ring is the limit: 2015 - 15 - 991 = 1009.
int MessageLog::most_back() const {
  const int64_t oldest = std::max(first_, total_ - kept_lines);
  return static_cast<int>(std::max<int64_t>(0, total_ - line_count - oldest));
}

// The index cannot go negative: total_ starts at line_count, and back_ is kept within most_back.
const MessageLog::Line& MessageLog::held(int k, int back) const {
  return lines_[static_cast<std::size_t>((total_ - line_count - back + k) % kept_lines)];
}

uint8_t MessageLog::held_attr(int k, int back) const {
  return attrs_[static_cast<std::size_t>((total_ - line_count - back + k) % kept_lines)];
}

// The view points into the ring, so its text changes when the slot is reused or the log is reset.
std::string_view MessageLog::line(int k) const {
  return std::string_view(held(k, 0).data(), line_length);
}

uint8_t MessageLog::line_attr(int k) const { return held_attr(k, 0); }

bool MessageLog::scroll_key(int key) {
  int step = 0;
  if (key == key_up) step = 1;
  if (key == key_down) step = -1;
  if (key == key_page_up) step = line_count;
  if (key == key_page_down) step = -line_count;
  if (step == 0) return false;
  // A step too far stops at the end: page up from 80 with 85 possible gives 85. The key still
  // counts as handled when nothing moves.
  back_ = std::clamp(back_ + step, 0, most_back());
  return true;
}

void MessageLog::msg_show(TextScreen& scr) const {
  scr.draw_frame(window_column, window_row, window_width, window_height, attr_green);
  scr.put_field(window_column + 1, window_row, window_width - 2,
                label_text(lang, Label::message_title), attr_white_reverse);
  for (int k = 0; k < line_count; ++k) {
    scr.clear_area(window_column + 1, window_row + 1 + k, line_length, 1);
    scr.put_text(window_column + 1, window_row + 1 + k, line_length,
                 std::string_view(held(k, back_).data(), line_length), held_attr(k, back_));
  }
  // The note lies on the frame's bottom row, so it is written after the frame; redrawing the frame
  // removes it once back_ is 0 again.
  if (back_ > 0) {
    const std::string note =
        " " + std::to_string(back_) + (back_ == 1 ? " newer line below " : " newer lines below ");
    scr.put_text(window_column + 2, window_row + window_height - 1, static_cast<int>(note.size()),
                 note, attr_green);
  }
}

void MessageLog::msg_hide(TextScreen& scr) {
  scr.clear_area(window_column, window_row, window_width, window_height);
  back_ = 0;
}

}  // namespace rw

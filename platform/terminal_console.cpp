/*
 * Writes text straight to the output and keeps a copy of what was written since the session's
 * frame count last changed, for a caller to take once.
 */
#include "platform/terminal_console.h"

#include "platform/key_codes.h"
#include "platform/terminal_session.h"

namespace rw {

void TerminalConsole::write(std::string_view text) {
  if (session_.frames() != shown_) {
    unseen_.clear();
    shown_ = session_.frames();
  }
  out_.write(text);
  unseen_.append(text);
  session_.disturbed();
}

std::optional<std::string> TerminalConsole::read_line() {
  std::string line;
  session_.hold(true);
  for (;;) {
    const int key = session_.keys().get_key();
    if (key == key_return) break;
    if (key == key_bs) {
      if (!line.empty()) line.pop_back();
    } else if (key >= 0x20 && key <= 0xFF) {
      line.push_back(static_cast<char>(key));
    }
  }
  session_.hold(false);
  // The reader has read the text: it need not come again at the end.
  unseen_.clear();
  return line;
}

// A frame count that moved since the last write makes the copy stale, so the result is empty. The
// swap empties the store, so a second call returns nothing.
std::string TerminalConsole::take_unseen() {
  if (session_.frames() != shown_) unseen_.clear();
  std::string out;
  out.swap(unseen_);
  shown_ = session_.frames();
  return out;
}

}  // namespace rw

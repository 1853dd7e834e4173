#include "platform/terminal/terminal_console.h"

#include "platform/terminal/key_codes.h"
#include "platform/terminal/terminal_session.h"

namespace rw {
namespace {

// The most text kept for the end: room for the hex dump of a 4 MiB image;
// a flood of diagnostics keeps its last part.
constexpr std::size_t kKeptMax = 16 * 1024 * 1024;

}  // namespace

void TerminalConsole::write(std::string_view text) {
  out_.write(text);
  unseen_.append(text);
  if (unseen_.size() > kKeptMax) unseen_.erase(0, unseen_.size() - kKeptMax);
  session_.disturbed();
}

void TerminalConsole::write_error(std::string_view text) {
  errors_.append(text);
  if (errors_.size() > kKeptMax) errors_.erase(0, errors_.size() - kKeptMax);
}

std::optional<std::string> TerminalConsole::read_line() {
  std::string line;
  // After a stop and "fg" the terminal is blank: the text being read (a help
  // page) comes again, from the top.
  session_.hold(true, [this] {
    out_.write("\x1b[H\x1b[2J");
    out_.write(unseen_);
  });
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

std::string TerminalConsole::take_errors() {
  std::string out;
  out.swap(errors_);
  return out;
}

std::string TerminalConsole::take_unseen() {
  std::string out;
  out.swap(unseen_);
  return out;
}

}  // namespace rw

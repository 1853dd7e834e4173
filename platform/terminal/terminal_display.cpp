#include "platform/terminal/terminal_display.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace rw {

void TerminalDisplay::size(int& columns, int& rows) const {
  columns = TextVram::columns;
  rows = TextVram::rows;
  winsize ws{};
  if (::ioctl(fd_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    columns = ws.ws_col;
    rows = ws.ws_row;
  }
}

bool TerminalDisplay::fits() const {
  int columns = 0, rows = 0;
  size(columns, rows);
  return columns >= TextVram::columns && rows >= TextVram::rows;
}

void TerminalDisplay::present(const TextVram& vram) {
  int columns = 0, rows = 0;
  size(columns, rows);
  // A terminal that changed its size may have moved or wiped what it showed.
  if (columns != last_columns_ || rows != last_rows_) renderer_.invalidate();
  last_columns_ = columns;
  last_rows_ = rows;
  buffer_.clear();
  renderer_.render(vram, columns, rows, buffer_);
  const char* p = buffer_.data();
  std::size_t n = buffer_.size();
  while (n > 0) {
    ssize_t w = ::write(fd_, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      renderer_.invalidate();  // what the terminal shows is no longer known
      return;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

}  // namespace rw

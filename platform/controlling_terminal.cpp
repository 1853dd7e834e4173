#include "platform/controlling_terminal.h"

#include <fcntl.h>
#include <unistd.h>

namespace rw {

std::unique_ptr<ControllingTerminal> ControllingTerminal::open(const char* path) {
  const int fd = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (::isatty(fd) == 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<ControllingTerminal>(new ControllingTerminal(fd));
}

ControllingTerminal::~ControllingTerminal() { ::close(fd_); }

std::optional<std::string> ControllingTerminal::ask(std::string_view question) {
  for (std::size_t done = 0; done < question.size();) {
    const ssize_t n = ::write(fd_, question.data() + done, question.size() - done);
    if (n <= 0) return std::nullopt;  // a hang-up, or Ctrl-C (EINTR)
    done += static_cast<std::size_t>(n);
  }
  // A byte at a time: nothing past the line end is taken from the terminal.
  std::string line;
  for (;;) {
    char c = 0;
    const ssize_t n = ::read(fd_, &c, 1);
    if (n <= 0) return std::nullopt;  // end of file, a hang-up, or Ctrl-C (EINTR)
    if (c == '\n') break;
    line.push_back(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace rw

// The process's controlling terminal (/dev/tty) as the operator's terminal:
// the question is written to it and the answer read from it, whatever
// standard input and output are (a pipe, a file, /dev/null).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/services/operator_terminal.h"

namespace rw {

class ControllingTerminal : public OperatorTerminal {
 public:
  // Opens the terminal at path for reading and writing, without making it
  // the controlling one; null when it cannot be opened (a process without a
  // controlling terminal: a cron job, a CI runner, setsid).
  static std::unique_ptr<ControllingTerminal> open(const char* path = "/dev/tty");
  ~ControllingTerminal() override;
  ControllingTerminal(const ControllingTerminal&) = delete;
  ControllingTerminal& operator=(const ControllingTerminal&) = delete;

  std::optional<std::string> ask(std::string_view question) override;

 private:
  explicit ControllingTerminal(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace rw

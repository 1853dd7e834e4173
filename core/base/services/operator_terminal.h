// The operator's own terminal beside standard input and output: where a
// production run (--repeat) asks for the next part, so that standard input
// stays unread as batch mode promises. The program entry opens the
// controlling terminal (platform/controlling_terminal.h); tests script it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rw {

class OperatorTerminal {
 public:
  virtual ~OperatorTerminal() = default;
  // Shows the question and reads the operator's answer, one line without
  // its line end; nothing when the terminal gives no more (end of file, a
  // hang-up, a read cut short by Ctrl-C).
  virtual std::optional<std::string> ask(std::string_view question) = 0;
};

}  // namespace rw

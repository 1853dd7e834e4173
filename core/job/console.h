// Standard input and output as the core sees them: Shift-JIS byte strings.
// The platform console converts at the boundary (UTF-8 terminals), tests
// script it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rw {

class Console {
 public:
  virtual ~Console() = default;
  // Writes text (Shift-JIS bytes) to standard output.
  virtual void write(std::string_view text) = 0;
  // Writes text to standard error: what the program adds to the specified
  // output (diagnostics, summaries). A console without one drops it.
  virtual void write_error(std::string_view text) { (void)text; }
  // One input line without its line end; nullopt once standard input is exhausted.
  virtual std::optional<std::string> read_line() = 0;
};

}  // namespace rw

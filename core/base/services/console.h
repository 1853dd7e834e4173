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
  // Standard output's data (a hex dump, the device list, the dry run), which
  // a quiet batch run keeps while it leaves out the messages.
  virtual void write_data(std::string_view text) { write(text); }
  // One input line without its line end; nullopt once standard input is exhausted.
  virtual std::optional<std::string> read_line() = 0;
  // The same line as the user's bytes, unconverted: a file name must reach
  // the file system as it was typed.
  virtual std::optional<std::string> read_raw_line() { return read_line(); }
  // Standard error: the details that standard output does not carry. Bytes
  // pass unchanged.
  virtual void write_error(std::string_view text) { (void)text; }
  // True when standard error is a terminal (a progress line can be redrawn).
  virtual bool error_is_terminal() const { return false; }
  // Why standard output failed ("standard output: No space left on device")
  // once a write, a flush or its close failed; empty while it works. The
  // text that was lost cannot be told again, so the first failure stays.
  virtual std::string output_error() const { return {}; }
  // Flushes and closes standard output at the end of the run; false when
  // that failed (output_error tells why). Nothing is written after it.
  virtual bool close_output() { return output_error().empty(); }
};

}  // namespace rw

// The console of the full-screen program on a terminal, where standard
// output is the terminal the screen is drawn on. Text written goes out at
// once and the screen is drawn whole at the next wait for a key, so no text
// garbles it for good. A line is read from the keys (raw mode has no line
// editing) while the screen is held back, so that the text stays readable
// until RETURN. What was written and not read that way is kept: the program
// entry prints it again once the terminal is given back, where it would
// otherwise vanish with the alternate screen (a fatal error's message, an
// option the program could not use, a diagnostic the next frame covered).
#pragma once

#include <string>

#include "core/base/services/console.h"

namespace rw {

class TerminalSession;

class TerminalConsole : public Console {
 public:
  TerminalConsole(Console& out, TerminalSession& session) : out_(out), session_(session) {}

  void write(std::string_view text) override;
  // The keys up to RETURN (printable ones kept); nullopt when the terminal
  // input ends.
  std::optional<std::string> read_line() override;

  // Standard error is the terminal the screen is drawn on, too: what goes
  // there is kept for the shell, to be printed once the screen is given back.
  void write_error(std::string_view text) override;
  // The terminal's standard output is the program's.
  std::string output_error() const override { return out_.output_error(); }

  // The text written since the last line was read (its last 16 MiB); emptied.
  std::string take_unseen();
  // What was written to standard error (its last 64 KiB); emptied.
  std::string take_errors();

 private:
  Console& out_;
  TerminalSession& session_;
  std::string unseen_;
  std::string errors_;
};

}  // namespace rw

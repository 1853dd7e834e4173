// The program's standard input and output. Text goes out as UTF-8 unless
// the locale's character set is Shift-JIS, in which case the bytes pass
// unchanged; typed lines are converted back the same way (file names are
// read as typed, see read_raw_line).
//
// An input line is read into a bounded buffer: the bytes beyond kLineMax
// are read and dropped, so that an input that never ends a line (a stuck
// serial line, /dev/zero) keeps the memory flat. Every answer limit of the
// prompts is far below kLineMax, so a line cut there is still refused as
// too long. An input that never blocks (/dev/zero) is never cut short by a
// signal, so the reading also stops once the interrupt source asks to.
//
// Every write is flushed at once and checked, and so is the close at the
// end: the first failure (a full disk, /dev/full, an I/O error) is named on
// standard error once, "<program>: standard output: <the system's reason>",
// and kept for the run's status (output_error).
#pragma once

#include <cstdio>
#include <string>

#include "core/base/services/console.h"
#include "core/base/services/interrupt.h"

namespace rw {

class StdioConsole : public Console {
 public:
  static constexpr std::size_t kLineMax = 1024;

  // program: the name that begins the line about a failed standard output.
  StdioConsole(std::FILE* in, std::FILE* out, bool sjis_locale, std::FILE* err = nullptr,
               std::string program = {});
  // Looks at the locale of the environment (LC_ALL, LC_CTYPE, LANG).
  static bool locale_is_sjis();

  void write(std::string_view text) override;
  std::optional<std::string> read_line() override;
  std::optional<std::string> read_raw_line() override;
  void write_error(std::string_view text) override;
  bool error_is_terminal() const override { return err_terminal_; }
  std::string output_error() const override { return output_error_; }
  // fflush and fclose of the output stream; later writes go nowhere.
  bool close_output() override;
  // A line being read is given up (nullopt) once `stop` requests it.
  void stop_reading_on(const InterruptSource* stop) { stop_ = stop; }

 private:
  std::optional<std::string> read_bounded();
  // Keeps the first failure of standard output (errno of the failed call) and names it.
  void output_failed(int error);

  std::FILE* in_;
  std::FILE* out_;
  std::FILE* err_;
  bool sjis_locale_;
  std::string program_;
  std::string output_error_;
  bool err_terminal_ = false;
  const InterruptSource* stop_ = nullptr;
};

}  // namespace rw

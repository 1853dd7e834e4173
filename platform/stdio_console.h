// The program's standard input and output. Text goes out as UTF-8 unless
// the locale's character set is Shift-JIS, in which case the bytes pass
// unchanged; typed lines are converted back the same way.
#pragma once

#include <cstdio>

#include "core/job/console.h"

namespace rw {

class StdioConsole : public Console {
 public:
  StdioConsole(std::FILE* in, std::FILE* out, bool sjis_locale, std::FILE* err = stderr);
  // Looks at the locale of the environment (LC_ALL, LC_CTYPE, LANG).
  static bool locale_is_sjis();

  void write(std::string_view text) override;
  void write_error(std::string_view text) override;
  std::optional<std::string> read_line() override;

 private:
  std::FILE* in_;
  std::FILE* out_;
  std::FILE* err_;
  bool sjis_locale_;
};

}  // namespace rw

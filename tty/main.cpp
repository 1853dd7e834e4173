// romwriter_tty: the line-mode program.
#include <cstdio>

#include "core/job/program_exit.h"
#include "platform/stdio_console.h"

int main(int, char**) {
  rw::StdioConsole console(stdin, stdout, rw::StdioConsole::locale_is_sjis());
  try {
    return 3;
  } catch (const rw::ProgramExit& e) {
    return e.status;
  }
}

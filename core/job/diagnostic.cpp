/*
 * Sends a line to standard error or the message window, whichever the running program uses;
 * without that service the line is dropped.
 */
#include "core/job/diagnostic.h"

#include <string>

#include "core/job/console.h"
#include "core/job/context.h"

namespace rw {

void diag_line(Context& cx, std::string_view text, Tone tone) {
  if (cx.tty()) {
    if (cx.console == nullptr) return;
    std::string line(text);
    line += '\n';
    cx.console->write_error(line);
  } else if (cx.fe != nullptr) {
    cx.fe->fe_msg(text, tone);
  }
}

}  // namespace rw

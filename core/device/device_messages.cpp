#include "core/device/device_messages.h"

#include <string>

#include "core/job/console.h"
#include "core/job/context.h"
#include "core/job/front_end.h"
#include "core/job/program_exit.h"

namespace rw {

void device_alert(Context& cx, std::string_view text) {
  std::string line(text);
  if (cx.tty() || cx.fe == nullptr) line += " \n";
  if (cx.fe != nullptr) {
    cx.fe->fe_msg(line, Tone::alert);
  } else if (cx.console != nullptr) {
    cx.console->write(line);
  }
}

void config_fatal(Context& cx, std::string_view line1, std::string_view line2) {
  if (cx.console != nullptr) {
    cx.console->write(line1);
    cx.console->write(line2);
  }
  program_exit(1);
}

}  // namespace rw

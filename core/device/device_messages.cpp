/*
 * Writes both lines to the console and then ends the program through program_exit, so config_fatal
 * never returns to its caller.
 */
#include "core/device/device_messages.h"

#include <string>

#include "core/base/services/console.h"
#include "core/base/services/front_end.h"
#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"

namespace rw {

void config_fatal(Context& cx, std::string_view line1, std::string_view line2) {
  cx.console->write(line1);
  cx.console->write(line2);
  program_exit(1);
}

}  // namespace rw

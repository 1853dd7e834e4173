#include "core/device/device_messages.h"

#include <string>

#include "core/job/console.h"
#include "core/job/context.h"
#include "core/job/front_end.h"
#include "core/job/program_exit.h"

namespace rw {

void config_fatal(Context& cx, std::string_view line1, std::string_view line2) {
  cx.console->write(line1);
  cx.console->write(line2);
  program_exit(1);
}

}  // namespace rw

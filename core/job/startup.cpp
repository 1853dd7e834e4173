#include "core/job/startup.h"

#include <string>

#include "core/base/state/context.h"
#include "core/device/device_messages.h"
#include "core/device/romdef_catalogue.h"
#include "core/device/romdef_file.h"
#include "core/device/vc_load.h"
#include "core/job/command_loop.h"
#include "core/job/job_config.h"
#include "core/job/options.h"
#include "core/transfer/buffer_memory.h"

namespace rw {
namespace {

// A catalogue broken as a whole (cut short, other line ends, no record
// count) is a fatal configuration error, as a missing one is.
void catalogue_sound(Context& cx) {
  const std::string problem = romdef_problem(cx);
  if (problem.empty()) return;
  romdef_close(cx);
  config_fatal(cx, problem + " \n", "");
}

void load_configuration(Context& cx) {
  vc_load(cx);
  if (cx.rules().keeps_job) {
    romdef_open(cx);
    catalogue_sound(cx);
    romdef_load_current(cx);
    romdef_close(cx);
    job_load(cx);
  } else {
    // Only makes sure that the catalogue opens and is whole.
    romdef_open(cx);
    catalogue_sound(cx);
    romdef_close(cx);
  }
}

// Releases the buffer however the program leaves.
struct BufferRelease {
  Context& cx;
  ~BufferRelease() { buffer_free(cx); }
};

}  // namespace

int run_program(Context& cx, std::span<const char* const> args) {
  cx.device.category_count = kCategoryCount;
  cx.job.mem_size = 0x100000;
  reset_command_state(cx);
  cx.job.exec_mode.clear();
  cx.job.read_name.clear();
  cx.job.write_name.clear();
  if (cx.rules().exit_status) cx.job.exit_code = 3;

  load_configuration(cx);
  apply_arguments(cx, args);

  buffer_alloc(cx);  // a failure has posted "Memory allocation error"; start-up goes on
  BufferRelease release{cx};
  command_loop(cx);
  return cx.rules().exit_status ? cx.job.exit_code : 0;
}

}  // namespace rw

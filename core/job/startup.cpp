#include "core/job/startup.h"

#include "core/base/state/context.h"
#include "core/device/romdef_catalogue.h"
#include "core/device/romdef_file.h"
#include "core/device/vc_load.h"
#include "core/job/command_loop.h"
#include "core/job/job_config.h"
#include "core/job/options.h"
#include "core/transfer/buffer_memory.h"

namespace rw {
namespace {

void load_configuration(Context& cx) {
  vc_load(cx);
  if (cx.rules().keeps_job) {
    romdef_open(cx);
    romdef_load_current(cx);
    romdef_close(cx);
    job_load(cx);
  } else {
    // Only makes sure that the catalogue opens.
    romdef_open(cx);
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

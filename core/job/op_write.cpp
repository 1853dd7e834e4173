// Write (W): program the device from the read medium, then read the source a
// second time and compare the whole device against it ("All address verify").
#include "core/board/power_sequence.h"
#include "core/device/category_table.h"
#include "core/job/context.h"
#include "core/job/message.h"
#include "core/job/op_steps.h"
#include "core/job/operations.h"
#include "core/job/questions.h"
#include "core/transfer/job_files.h"
#include "core/transfer/media_binding.h"
#include "core/transfer/rom_media.h"
#include "core/transfer/stopwatch.h"

namespace rw {

namespace {

// One pass over the source into `sink`: -1 when the source could not be
// opened or the board refused to power up (nothing was transferred).
int run_pass(Context& cx, bool programming, MediaWriter sink, const Message& stopped) {
  if (open_read_file(cx) != 0) return -1;
  cx.media.writer = sink;
  time_start(cx);
  if ((programming ? power_up_write(cx) : power_up_read(cx)) != 0) {
    close_job(cx);
    return -1;
  }
  run_transfer(cx, stopped);
  time_show(cx);
  close_job(cx);
  return 0;
}

}  // namespace

int cmd_write(Context& cx) {
  JobParams& j = cx.job;
  post(cx, "Write command", Tone::normal);
  if (cx.rules().write_asks_device_first) {
    ask(cx, Question::device);
    ask(cx, Question::read_medium);
  } else {
    ask(cx, Question::read_medium);
    ask(cx, Question::device);
    cx.fe->fe_show();
  }
  ask(cx, Question::alignment);
  ask(cx, Question::top);
  ask(cx, Question::total);
  j.Maxad1b_wt = maxad1b_of(cx.device.setup);
  clip_window(cx);
  ask(cx, Question::offset);
  check_alignment(cx);

  if (j.job_error == -1) {
    op_exit(cx);
    bind_write_medium(cx, j.write_fmt);
    return -1;
  }
  if (!op_confirm(cx, {"Write command ok? {enter}", "Write start ok? Yes:{ENTER}/No:{N}"})) {
    bind_write_medium(cx, j.write_fmt);
    return 0;
  }
  const int16_t alg = cx.device.setup.alg;
  const bool page = alg == 6 || alg == 7;
  if (!device_writable(cx) ||
      run_pass(cx, true, page ? rom_page_wt : rom_wt, "Write stopped") != 0) {
    bind_write_medium(cx, j.write_fmt);
    return -1;
  }

  // The device's last byte stays the sink limit for the verify pass.
  post(cx, "All address verify", Tone::normal);
  const int verified = run_pass(cx, false, rom_vf, "Verify stopped");
  bind_write_medium(cx, j.write_fmt);
  return verified;
}

}  // namespace rw

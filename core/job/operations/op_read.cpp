// Read (R): copy the device in the socket into the write medium.
#include "core/base/services/message.h"
#include "core/base/services/stopwatch.h"
#include "core/base/state/context.h"
#include "core/board/power_sequence.h"
#include "core/device/category_table.h"
#include "core/job/operations/op_steps.h"
#include "core/job/operations/operations.h"
#include "core/job/questions.h"
#include "core/transfer/job_files.h"
#include "core/transfer/media/formats/rom_media.h"
#include "core/transfer/media/media_binding.h"

namespace rw {

int cmd_read(Context& cx) {
  FrontEnd& fe = *cx.fe;
  JobParams& j = cx.job;
  post(cx, "Read command", Tone::normal);
  ask(cx, Question::device);
  fe.fe_show();
  ask(cx, Question::write_medium);
  ask(cx, Question::alignment);
  ask(cx, Question::top);
  ask(cx, Question::total);
  // Needs the setup from the device question, and is set before the window is clipped to the part.
  j.maxad1b = maxad1b_of(cx.device.setup);
  clip_window(cx, WindowSource::part);
  ask(cx, Question::offset);
  check_alignment(cx);

  if (j.job_error == -1) {
    op_exit(cx);
    bind_read_medium(cx, j.read_fmt);
    return -1;
  }
  if (!op_confirm(cx, {"Read command ok? {enter}", "Read start ok? Yes:{ENTER}/No:{N}"})) return 0;
  // Opened before power-up, so a file that cannot be opened ends the job with the board still off.
  if (open_write_file(cx) != 0) return -1;

  const SinkRulesScope rules(cx, kReadRules);
  // The part is the source for this run only; bind_read_medium below rebinds the reader from
  // read_fmt, and a new exit after this line has to do the same.
  cx.media.reader = rom_rd;
  time_start(cx);
  // Stays -1 only when power-up fails: a transfer that ran but stopped still returns 0, its
  // failure being kept in cx.outcome.
  int result = -1;
  if (power_up_read(cx) == 0) {
    run_transfer(cx, "read", "Read stopped");
    time_show(cx);
    result = 0;
  } else {
    cx.media.write_file.mark_not_run();  // the old file stays, and no partial one is made
  }
  close_job(cx);
  bind_read_medium(cx, j.read_fmt);
  return result;
}

}  // namespace rw

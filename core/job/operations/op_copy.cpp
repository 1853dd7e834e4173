// Copy (C): from the read medium to the write medium; the board stays off.
#include "core/base/services/message.h"
#include "core/base/services/stopwatch.h"
#include "core/base/state/context.h"
#include "core/job/operations/op_steps.h"
#include "core/job/operations/operations.h"
#include "core/job/questions.h"
#include "core/transfer/job_files.h"

namespace rw {

int cmd_copy(Context& cx) {
  JobParams& j = cx.job;
  post(cx, "Copy command", Tone::normal);
  ask(cx, Question::read_medium);
  ask(cx, Question::write_medium);
  ask(cx, Question::alignment);
  ask(cx, Question::top);
  ask(cx, Question::total);
  clip_window(cx);
  ask(cx, Question::offset);
  check_alignment(cx);

  if (j.job_error == -1) return op_exit(cx);
  if (!op_confirm(cx, {"Copy command ok? {enter}", "Copy start ok? Yes:{ENTER}/No:{N}"})) return 0;
  if (open_read_file(cx) != 0) return -1;
  if (open_write_file(cx) != 0) {
    close_job_files(cx);  // the read file is open already
    return -1;
  }

  const SinkRulesScope rules(cx, kReadRules);
  time_start(cx);
  run_transfer(cx, "copy", "Copy stopped");
  time_show(cx);
  close_job(cx);
  return 0;
}

}  // namespace rw

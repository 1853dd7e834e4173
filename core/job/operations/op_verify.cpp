// Verify (V): compare the read medium with the device or the buffer.
#include "core/base/services/message.h"
#include "core/base/services/stopwatch.h"
#include "core/base/state/context.h"
#include "core/board/power_sequence.h"
#include "core/job/operations/op_diagnosis.h"
#include "core/job/operations/op_steps.h"
#include "core/job/operations/operations.h"
#include "core/job/questions.h"
#include "core/transfer/job_files.h"
#include "core/transfer/media/media_binding.h"
#include "core/transfer/media/media_codes.h"

namespace rw {

namespace {

int verify_job(Context& cx) {
  JobParams& j = cx.job;
  WriteMediumRebind rebind(cx);
  post(cx, "Verify command", Tone::normal);
  ask(cx, Question::read_medium);
  ask(cx, Question::verify_medium);
  // Once more, so that a verify medium given on the command line is bound too
  // and a "Rom verify" limit follows the device chosen after it.
  bind_verify_medium(cx, j.verify_fmt);
  ask(cx, Question::alignment);
  ask(cx, Question::top);
  ask(cx, Question::total);
  clip_window(cx);
  ask(cx, Question::offset);
  check_alignment(cx);

  if (j.job_error == -1) return op_exit(cx);
  if (!op_confirm(cx, {"Verify command ok? {enter}", "Verify start ok? Yes:{ENTER}/No:{N}"}))
    return 0;
  // A read file that did not open ends the operation at once.
  if (open_read_file(cx) != 0) {
    rebind.skip();
    return -1;
  }
  const bool part = verify_medium(cx, j.verify_fmt) == Medium::rom_verify;
  const SinkRulesScope rules(cx, part ? kPartRules : SinkRules{});

  // Powered for reading also when the buffer is the verify medium, as long
  // as a device is selected; without one the buffer is compared with the
  // board left off.
  const bool board = cx.device.selected;
  int result = -1;
  if (!board || power_up_read(cx) == 0) {
    time_start(cx);
    const int ran = run_transfer(cx, "verify", "Verify stopped");
    time_show(cx);
    if (board) {
      close_job(cx);
    } else {
      close_job_files(cx);
    }
    // Only a run that reached the end of its source without a difference
    // or a byte lost on the way has verified anything.
    if (ran == 0) post(cx, "Verify ok", Tone::normal);
    result = 0;
  } else {
    close_job(cx);
  }
  return result;
}

}  // namespace

int cmd_verify(Context& cx) {
  CompareDiagnosis diagnosis(cx);
  const int result = verify_job(cx);
  diagnosis.finish(verify_medium(cx, cx.job.verify_fmt) == Medium::rom_verify);
  return result;
}

}  // namespace rw

// Memory erase (ME): fill a window of the buffer with the byte d0.
#include "core/base/services/message.h"
#include "core/base/services/stopwatch.h"
#include "core/base/state/context.h"
#include "core/job/operations/op_steps.h"
#include "core/job/operations/operations.h"
#include "core/job/questions.h"
#include "core/transfer/buffer_memory.h"

namespace rw {

int cmd_mem_erase(Context& cx) {
  JobParams& j = cx.job;
  post(cx, {"Erase command", "Memory erase command"}, Tone::normal);
  j.maxad1b = j.mem_size - 1;
  ask(cx, Question::top);
  ask(cx, Question::total);
  const int32_t end = clip_window(cx, WindowSource::buffer);
  ask(cx, Question::data);

  if (j.job_error == -1) {
    op_exit(cx);
    close_job(cx);
    return -1;
  }
  if (!op_confirm(cx, {"Memory erase ok? {enter}", "Memory erase ok? Yes:{ENTER}/No:{N}"}))
    return 0;

  // The fill byte is whatever d0 holds (FFh only when the operator says so).
  const auto fill = static_cast<uint8_t>(j.d0 & 0xFF);
  time_start(cx);
  for (int32_t a = j.top_adrs; a < end; ++a) buffer_put(cx, a, fill);
  time_show(cx);
  return 0;
}

}  // namespace rw

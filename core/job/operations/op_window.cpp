// The window check and the end of a job, shared by all sequences.
#include <algorithm>

#include "core/base/services/message.h"
#include "core/base/state/context.h"
#include "core/board/port_protocol.h"
#include "core/job/operations/op_steps.h"
#include "core/job/operations/operations.h"
#include "core/transfer/job_files.h"

namespace rw {

int32_t clip_window(Context& cx) {
  JobParams& j = cx.job;
  if (j.job_error == -1) return -1;
  // A window that starts before the medium cannot be read either.
  if (j.maxad1b < j.top_adrs || j.top_adrs < 0) {
    post(cx, "Top address over", Tone::normal);
    j.job_error = -1;
    return -1;
  }
  // 64-bit sums: -Y takes any 32-bit count, and top + total must not wrap.
  int64_t total = std::max<int32_t>(j.total_ad_n, 0);
  const int64_t r = total & j.elmnt_rd_msk;
  if (r != 0) total = total - r + j.elmnt_rd;
  const int64_t room = static_cast<int64_t>(j.maxad1b) + 1 - j.top_adrs;
  cx.media.asked_total = total;  // what the cut below may take away unasked
  if (total > room) total = room;
  j.total_ad_n = static_cast<int32_t>(total);
  return j.top_adrs + j.total_ad_n;
}

void close_job(Context& cx) {
  close_job_files(cx);
  board_off(cx);
}

}  // namespace rw

/*
 * Holds the steps around a transfer, which leave the decision to the caller: check_alignment
 * returns nothing, so cmd_write reads job_error after it and leaves through op_exit when that is
 * -1.
 */
#include "core/job/op_steps.h"

#include "core/job/context.h"
#include "core/job/input_error.h"
#include "core/job/message.h"
#include "core/transfer/transfer.h"

namespace rw {

bool op_confirm(Context& cx, const Message& text) {
  return cx.fe->fe_confirm(message_text(cx, {text.full, text.line, LineEnd::none}));
}

int op_exit(Context& cx) {
  post(cx, {"Exit", "Exit error input"}, Tone::alert);
  return -1;
}

// Classes 6 and 7 pass without a routine, since cmd_write gives them rom_page_wt; 0 to 5 need
// board.algorithm set, so class 3 with a null pointer is refused.
bool device_writable(Context& cx) {
  const int16_t alg = cx.device.setup.alg;
  if (alg == 6 || alg == 7) return true;
  // A class 5 row keeps the routine of the device chosen before it.
  if (alg >= 0 && alg <= 5 && cx.board.algorithm != nullptr) return true;
  post(cx, {"No programming method for this device on this board ", LineEnd::newline}, Tone::alert);
  return false;
}

void check_alignment(Context& cx) {
  const JobParams& j = cx.job;
  if (j.job_error == -1 || (j.elmnt_rd >= 1 && j.elmnt_wt >= 1)) return;
  input_error(cx, "Alignmnt input error");
}

int run_transfer(Context& cx, const Message& stopped) {
  const int result = transfer(cx);
  if (result != 0) {
    if (cx.rules().exit_status) cx.job.exit_code = 0;
    post(cx, stopped, Tone::alert);
  }
  return result;
}

}  // namespace rw

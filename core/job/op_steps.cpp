#include "core/job/op_steps.h"

#include "core/job/context.h"
#include "core/job/input_error.h"
#include "core/transfer/transfer.h"

namespace rw {

void op_msg(Context& cx, OpText text, Tone tone) {
  cx.fe->fe_msg(cx.tty() ? text.tty : text.full, tone);
}

bool op_confirm(Context& cx, OpText text) {
  return cx.fe->fe_confirm(cx.tty() ? text.tty : text.full);
}

int op_exit(Context& cx) {
  op_msg(cx, {"Exit", "Exit error input \n"}, Tone::alert);
  return -1;
}

bool device_writable(Context& cx) {
  const int16_t alg = cx.device.setup.alg;
  if (alg == 6 || alg == 7) return true;
  // A class 5 row keeps the routine of the device chosen before it.
  if (alg >= 0 && alg <= 5 && cx.board.algorithm != nullptr) return true;
  op_msg(cx,
         {"No programming method for this device on this board ",
          "No programming method for this device on this board \n"},
         Tone::alert);
  return false;
}

void check_alignment(Context& cx) {
  const JobParams& j = cx.job;
  if (j.job_error == -1 || (j.elmnt_rd >= 1 && j.elmnt_wt >= 1)) return;
  input_error(cx, "Alignmnt input error");
}

int run_transfer(Context& cx, OpText stopped) {
  const int result = transfer(cx);
  if (result != 0) {
    if (cx.tty()) cx.job.exit_code = 0;
    op_msg(cx, stopped, Tone::alert);
  }
  return result;
}

}  // namespace rw

/*
 * Turns a refused option or answer into an alert line, each stricter form building on the plainer
 * one and adding what stops the job.
 */
#include "core/job/input_error.h"

#include <string>

#include "core/base/services/front_end.h"
#include "core/base/services/message.h"
#include "core/base/state/context.h"

namespace rw {

void report_refusal(Context& cx, std::string_view text) {
  post(cx, text, Tone::alert);
  if (cx.rules().message_window) cx.fe->fe_show();
}

int input_error(Context& cx, std::string_view text) {
  report_refusal(cx, text);
  cx.job.job_error = -1;
  return -1;
}

int refuse_parameter(Context& cx, std::string_view text) {
  std::string_view reason = text;
  // A text of nothing but blanks and line ends leaves an empty reason.
  while (!reason.empty() && (reason.back() == ' ' || reason.back() == '\n'))
    reason.remove_suffix(1);
  cx.outcome.fail(Cause::refused_parameter, std::string(reason));
  return input_error(cx, text);
}

}  // namespace rw

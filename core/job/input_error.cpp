#include "core/job/input_error.h"

#include <string>

#include "core/job/context.h"
#include "core/job/front_end.h"

namespace rw {

void post_alert(Context& cx, std::string_view text) {
  if (cx.tty()) {
    std::string line(text);
    line += " \n";
    cx.fe->fe_msg(line, Tone::alert);
  } else {
    cx.fe->fe_msg(text, Tone::alert);
    cx.fe->fe_show();
  }
}

int input_error(Context& cx, std::string_view text) {
  post_alert(cx, text);
  cx.job.job_error = -1;
  return -1;
}

}  // namespace rw

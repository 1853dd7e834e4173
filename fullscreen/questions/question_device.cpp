// The device question: the device chooser, then the programming routine of
// the chosen (or kept) device.
#include "core/base/state/context.h"
#include "core/device/device_select.h"
#include "core/job/input_error.h"
#include "fullscreen/editors/romdef_choose.h"
#include "fullscreen/main_screen.h"
#include "fullscreen/questions/question_common.h"
#include "fullscreen/questions/question_screens.h"
#include "fullscreen/screen/screen_ui.h"
#include "platform/terminal/key_codes.h"

namespace rw {

int screen_ask_device(Context& cx, ScreenUi& ui) {
  JobParams& job = cx.job;
  // 1 chosen, ESC the current device stays, Ctrl-C cancelled.
  const int r = romdef_choose(cx, ui);
  if (algorithm_select(cx, 1) < 0) return input_error(cx, "Rom type input error");
  if (r == key_ctrl_c) {
    job.job_error = -1;
    return key_ctrl_c;
  }
  redraw_panels(cx, ui);
  return r;
}

}  // namespace rw

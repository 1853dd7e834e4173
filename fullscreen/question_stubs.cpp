// Stand-ins for the question screens: every question keeps the value the
// job already holds (from the options, ROM.CFG or an earlier answer).
#include "core/job/context.h"
#include "fullscreen/question_screens.h"

namespace rw {
namespace {

int keep(const Context& cx) { return cx.job.job_error == -1 ? -1 : 0; }

}  // namespace

int screen_ask_device(Context& cx, ScreenUi&) { return keep(cx); }
int screen_ask_read_medium(Context& cx, ScreenUi&) { return keep(cx); }
int screen_ask_write_medium(Context& cx, ScreenUi&) { return keep(cx); }
int screen_ask_verify_medium(Context& cx, ScreenUi&) { return keep(cx); }
int screen_ask_top(Context& cx, ScreenUi&) { return keep(cx); }
int screen_ask_total(Context& cx, ScreenUi&) { return keep(cx); }
int screen_ask_offset(Context& cx, ScreenUi&) { return keep(cx); }
int screen_ask_alignment(Context& cx, ScreenUi&) { return keep(cx); }
int screen_ask_address(Context& cx, ScreenUi&) { return keep(cx); }
int screen_ask_data(Context& cx, ScreenUi&) { return keep(cx); }

}  // namespace rw

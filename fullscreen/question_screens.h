// The question screens of the full-screen program: one per parameter an
// operation asks. Each returns 0 when the value is set (or was not to be
// asked), -1 after a failure or cancel (job_error is then -1).
#pragma once

namespace rw {

struct Context;
struct ScreenUi;

int screen_ask_device(Context& cx, ScreenUi& ui);
int screen_ask_read_medium(Context& cx, ScreenUi& ui);
int screen_ask_write_medium(Context& cx, ScreenUi& ui);
int screen_ask_verify_medium(Context& cx, ScreenUi& ui);
int screen_ask_top(Context& cx, ScreenUi& ui);
int screen_ask_total(Context& cx, ScreenUi& ui);
int screen_ask_offset(Context& cx, ScreenUi& ui);
int screen_ask_alignment(Context& cx, ScreenUi& ui);
int screen_ask_address(Context& cx, ScreenUi& ui);
int screen_ask_data(Context& cx, ScreenUi& ui);

}  // namespace rw

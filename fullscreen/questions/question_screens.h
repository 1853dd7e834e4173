// The question screens of the full-screen program: one per parameter an
// operation asks, each with its menu or framed line input in the lower right
// of the main screen. The core calls them through ask() (core/job/
// questions.h), which has already skipped a question whose answer stands (a
// failure earlier in the command, an answer given on the command line, a
// locked parameter); a screen asks, checks the answer, stores it in the job
// and redraws the panels.
//
// Results: 0 when the value is set or the question was cancelled (Ctrl-C;
// job_error is then -1); -1 after an answer that cannot be used (reported
// as an alert, job_error -1). screen_ask_device gives the device chooser's
// key (1 chosen, 1Bh ESC, 3 Ctrl-C) or -1.
#pragma once

namespace rw {

struct Context;
struct ScreenUi;

int screen_ask_device(Context& cx, ScreenUi& ui);
// Menu of file media, then (not for the buffer) the file browser; the menu
// is skipped for a medium given on the command line, the name for a given
// name.
int screen_ask_read_medium(Context& cx, ScreenUi& ui);
// Menu of file media, then (not for the buffer) the write file's name.
int screen_ask_write_medium(Context& cx, ScreenUi& ui);
// Menu of verify media; "Rom verify" asks for the device (not during
// "Parameter change").
int screen_ask_verify_medium(Context& cx, ScreenUi& ui);
int screen_ask_top(Context& cx, ScreenUi& ui);
int screen_ask_total(Context& cx, ScreenUi& ui);
int screen_ask_offset(Context& cx, ScreenUi& ui);
int screen_ask_alignment(Context& cx, ScreenUi& ui);
int screen_ask_address(Context& cx, ScreenUi& ui);
int screen_ask_data(Context& cx, ScreenUi& ui);

}  // namespace rw

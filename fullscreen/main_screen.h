// The main screen of the full-screen program: the title bar, the parameter
// panel on the left (device rows 2-6, job rows 7-19), the exec-mode menu and
// the command "Parameter change" with its per-parameter locks.
#pragma once

#include <cstdint>

namespace rw {

struct Context;
struct ScreenUi;

// The parameters of param_lock, in their order.
enum LockedParam : int {
  lock_device = 0,
  lock_read_medium = 1,
  lock_write_medium = 2,
  lock_verify_medium = 3,
  lock_top = 4,
  lock_total = 5,
  lock_offset = 6,
  lock_alignment = 7,
};

// E1h (white) for an unlocked parameter p, A1h (cyan) for a locked one.
uint8_t lock_attr(const Context& cx, int p);

// Title bar, panel frame and device rows 2-6.
void draw_device_panel(Context& cx, ScreenUi& ui);
// Job rows 7-19.
void draw_job_panel(Context& cx, ScreenUi& ui);

// The exec-mode menu (ask_command): draws the main screen and, unless the
// command came from the command line, sets exec_mode from the menu.
int screen_ask_command(Context& cx, ScreenUi& ui);

// The command "PC", and the change menu of one parameter (0-7).
void parameter_change(Context& cx, ScreenUi& ui);
void change_one_parameter(Context& cx, ScreenUi& ui, int p);

}  // namespace rw

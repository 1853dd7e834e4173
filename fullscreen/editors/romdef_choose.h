// The device chooser: a menu of the records marked for display (at most
// 100); the one chosen becomes the current device.
#pragma once

namespace rw {

struct Context;
struct ScreenUi;

// 1 when a device was chosen (and is now current and selected), 1Bh when
// left with ESC (the current device stays), 3 on Ctrl-C. Line 11 of ROM.CFG
// gets the current device, chosen or not.
int romdef_choose(Context& cx, ScreenUi& ui);

}  // namespace rw

// The device chooser: a menu of the catalogue's names; the chosen one
// becomes the current device.
#pragma once

namespace rw {

struct Context;
struct ScreenUi;

int romdef_choose(Context& cx, ScreenUi& ui);

}  // namespace rw

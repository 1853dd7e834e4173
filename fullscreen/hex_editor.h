// The full-screen hex editor of the device or the buffer (command "FS").
#pragma once

namespace rw {

struct Context;
struct ScreenUi;

void hex_editor(Context& cx, ScreenUi& ui);

}  // namespace rw

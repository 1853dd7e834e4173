// The device definition editor (command "RD").
#pragma once

namespace rw {

struct Context;
struct ScreenUi;

void rom_define(Context& cx, ScreenUi& ui);

}  // namespace rw

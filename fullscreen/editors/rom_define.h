// The device definition editor (command "RD"): the list of every record of
// ROM.CFG, with keys to add, delete, sort and change records and to write
// romdef.lst. Every change is in the file at once.
#pragma once

namespace rw {

struct Context;
struct ScreenUi;

void rom_define(Context& cx, ScreenUi& ui);

}  // namespace rw

// The full-screen hex editor ("FS"): the part in the socket or the buffer
// memory as a dump of 20 lines of 16 bytes, a cursor over the bytes, paging,
// a jump to an address, and single bytes written at once.
#pragma once

namespace rw {

struct Context;
struct ScreenUi;

// 0 after ESC (also ESC in the target menu); -1 when the target could not
// be taken (the device question was not answered, no buffer).
int hex_editor(Context& cx, ScreenUi& ui);

}  // namespace rw

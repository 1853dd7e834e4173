// The key codes of the full-screen program: one 8-bit code per key, as the
// PC-9801 keyboard delivers them. Printable keys are their character codes.
#pragma once

namespace rw {

inline constexpr int key_ctrl_c = 0x03;  // ends line input (cancel)
inline constexpr int key_bs = 0x08;      // BS, also the left arrow
inline constexpr int key_down = 0x0A;
inline constexpr int key_up = 0x0B;
inline constexpr int key_right = 0x0C;
inline constexpr int key_return = 0x0D;
inline constexpr int key_home = 0x1A;  // HOME/CLR, "{home}" in screen texts
inline constexpr int key_esc = 0x1B;
inline constexpr int key_left = key_bs;
// ROLL DOWN and ROLL UP: a page back and a page on (a terminal's PgUp and
// PgDn), as two control codes that no other key of the program uses.
inline constexpr int key_page_up = 0x12;
inline constexpr int key_page_down = 0x13;

}  // namespace rw

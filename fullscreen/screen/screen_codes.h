// The attributes and graphic characters that the full-screen front end draws
// with (PC-9801 text attributes and ANK graphics).
#pragma once

#include <cstdint>

namespace rw {

// Attributes.
inline constexpr uint8_t attr_white = 0xE1;          // normal text, cleared areas
inline constexpr uint8_t attr_white_reverse = 0xE5;  // title bar, menu titles, editor cursor
inline constexpr uint8_t attr_cyan = 0xA1;           // line-editor frame, prompts, locked values
inline constexpr uint8_t attr_green = 0x81;          // frames of menus and windows
inline constexpr uint8_t attr_yellow_ul = 0xC9;      // the highlighted menu row
inline constexpr uint8_t attr_red = 0x41;            // error messages

// Cell codes.
inline constexpr uint16_t cell_blank = 0x0020;
inline constexpr uint16_t cell_hrule = 0x0095;
inline constexpr uint16_t cell_vrule = 0x0096;
inline constexpr uint16_t cell_top_left = 0x009C;
inline constexpr uint16_t cell_top_right = 0x009D;
inline constexpr uint16_t cell_bottom_left = 0x009E;
inline constexpr uint16_t cell_bottom_right = 0x009F;

}  // namespace rw

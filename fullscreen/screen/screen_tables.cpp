// The fixed menu and field tables of the full-screen program.
#include "core/base/text/strf.h"
#include "fullscreen/screen/field_def.h"
#include "fullscreen/screen/menu_def.h"

namespace rw {

std::array<MenuDef, menu_count> make_menu_table() {
  struct Place {
    int column, row, width, max_rows;
  };
  static constexpr Place places[menu_count] = {
      {40, 3, 35, 15},  // 0 directory entries of the file browser
      {12, 3, 65, 15},  // 1 device definitions (device editor)
      {16, 3, 61, 15},  // 2 device definitions (device chooser)
      {2, 3, 8, 9},     // 3-11 value lists of the device editor
      {2, 3, 12, 10},  {2, 3, 6, 4}, {2, 3, 7, 7}, {2, 3, 6, 9},   {2, 3, 6, 7},
      {2, 3, 4, 10},   {2, 3, 4, 2}, {2, 3, 8, 2}, {40, 3, 14, 6},  // 12 file media
      {40, 3, 14, 6},                                               // 13 not used by any screen
      {40, 3, 30, 13},  // 14 the commands of the main menu
      {40, 3, 14, 2},   // 15 verify media
      {40, 3, 20, 9},   // 16 the parameter-change list
      {65, 3, 12, 4},   // 17 change / lock / unlock / quit
      {40, 3, 8, 2},    // 18 rom or memory
  };
  std::array<MenuDef, menu_count> table;
  for (int m = 0; m < menu_count; ++m) {
    MenuDef& d = table[static_cast<std::size_t>(m)];
    const Place& p = places[m];
    d.label = strf("%3d", m);
    d.column = p.column;
    d.row = p.row;
    d.width = p.width;
    d.max_rows = p.max_rows;
  }
  return table;
}

std::array<FieldDef, field_count> make_field_table() {
  return {{
      {30, 20, 40, 10, field_decimal, 0},
      {30, 20, 40, 10, field_hex, 0},
      {30, 20, 40, 10, field_text, 0},
      {50, 22, 21, 20, field_text, 0},   // 3 ROM name
      {50, 22, 5, 2, field_decimal, 0},  // 4 retry count
      {30, 22, 48, 47, field_text, 1},   // 5 file name typed in the file browser (up to column 77)
      {30, 22, 40, 38, field_text, 0},   // 6 write file name
      {48, 22, 30, 8, field_hex, 0},     // 7 top address
      {48, 22, 30, 8, field_hex, 0},     // 8 total address number
      {48, 22, 30, 8, field_signed_hex, 0},  // 9 write / verify offset
      {50, 22, 10, 6, field_text, 0},        // 10 alignment mode
      {50, 22, 10, 8, field_hex, 0},         // 11 single address
      {50, 22, 10, 4, field_hex, 0},         // 12 single data word
  }};
}

}  // namespace rw

// The menu records: one per menu number 0-18, with the menu's fixed place
// and size and its cursor and scroll position, which persist between uses.
#pragma once

#include <array>
#include <functional>
#include <string>

namespace rw {

// Gives the text of item i (0-based); at most 79 bytes are used. Items are
// drawn over the menu's width, so a text holds at least width - 1 bytes.
using ItemTextFn = std::function<std::string(int index)>;

struct MenuDef {
  std::string label;     // the menu's number as text ("  0" ... " 18"); not displayed
  ItemTextFn item_text;  // filled by the screen that uses the menu
  int column = 0;        // first cell of every item row
  int row = 0;           // row of the first item
  int width = 0;         // cells per item row
  int visible = 0;       // item rows shown (set when opened)
  int max_rows = 0;      // most item rows the menu may show
  int count = 0;         // number of items (set when opened)
  int cursor = 0;        // highlighted row within the visible rows
  int top = 0;           // index of the item on the first row
};

inline constexpr int menu_count = 19;

std::array<MenuDef, menu_count> make_menu_table();

}  // namespace rw

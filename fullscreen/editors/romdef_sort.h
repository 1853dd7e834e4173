// Sorting the catalogue in ROM.CFG by name or by category.
#pragma once

#include <string>

namespace rw {

struct Context;
struct ScreenUi;

// Item text of the sort menu: 0 "  Name  ", 1 "Category"; any other item is
// an internal error that ends the program.
std::string Romdef_sort1(Context& cx, int i);

// Asks the sort key (menu 11, only Enter leaves it) and bubble-sorts the
// count records in the file, ascending; records that compare equal keep
// their order. A failed read or write stops the sort where it is.
void romdef_rom_sort(Context& cx, ScreenUi& ui, int count);

}  // namespace rw

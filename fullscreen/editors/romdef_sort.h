// Sorting the catalogue in ROM.CFG by name or by category.
#pragma once

#include <string>

namespace rw {

struct Context;
struct ScreenUi;

// Item text of the sort menu: 0 "  Name  ", 1 "Category"; any other item is
// an internal error that ends the program.
std::string Romdef_sort1(Context& cx, int i);

// Asks the sort key (menu 11, only Enter leaves it): 0 the name, 1 the
// category.
int romdef_sort_key(Context& cx, ScreenUi& ui);

// Bubble-sorts the count records in the file by key_item, ascending;
// records that compare equal keep their order. A failed read or write stops
// the sort where it is and gives false (the caller drops what it wrote).
bool romdef_sort_records(Context& cx, int count, int key_item);

}  // namespace rw

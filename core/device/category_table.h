// The built-in category table: one row for each kind of socket wiring and
// programming method. A device definition names its row by number (ctg).
#pragma once

#include <array>
#include <string>

#include "core/base/state/rom_category.h"

namespace rw {

extern const std::array<RomCategory, kCategoryCount> kCategoryTable;

// The row of category ctg, or nullptr for a number outside the table.
const RomCategory* category_row(int ctg);

// The category name of row ctg blank-padded (or cut) to width columns, as
// the device lists (12) and the main screen (8) show it; "?" for a number
// outside the table.
std::string category_name_text(int ctg, std::size_t width);

// Highest byte address of a device of this row: max_ad shifted left by
// width, with bit 0 set.
int32_t maxad1b_of(const RomCategory& row);

}  // namespace rw

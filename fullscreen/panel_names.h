// The texts of the parameter panel: medium names by code, the category name
// by ctg, the device name and the addresses. Every lookup by a code is
// checked against its table; a code outside it gives blanks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/text/language.h"

namespace rw {

// 14 cells each. Read codes 7-9, which name no read medium, show
// "No read medium"; write code 9 is the hex dump, "Hex dump      ".
std::string panel_read_medium_name(int code, Lang lang);
std::string panel_write_medium_name(int code, Lang lang);
std::string panel_verify_medium_name(int code, Lang lang);

// The first 8 characters of the category name of row ctg, right-aligned in
// 8 cells; blanks for a number outside the table.
std::string panel_category_name(int ctg);

// The device name without its padding blanks, right-aligned in 20
// characters (cut after 20).
std::string panel_device_name(std::string_view name);

// Eight hex digits with every leading "0" a blank, "0" in the last place
// when nothing else is left: 0 -> "       0", 1A2Bh -> "    1A2B".
std::string panel_address(int32_t value);

}  // namespace rw

// The headless view of the text screen: rows 0-23 as UTF-8 text lines and,
// for tests that look at colours, as one letter per cell for its attribute.
#pragma once

#include <string>

#include "platform/terminal/text_vram.h"

namespace rw {

// Row `row` as text, 80 columns wide (a kanji is one character over two
// columns); trailing blanks are cut when `trim` is set.
std::string screen_line(const TextVram& vram, int row, bool trim = true);

// Cells [column, column + n) of a row as text (a kanji counts two cells).
std::string screen_text(const TextVram& vram, int column, int row, int n, bool trim = true);

// The 24 rows, each ending with "\n", trailing blanks cut.
std::string screen_dump(const TextVram& vram);

// The attributes of row `row`, one letter per cell: "." white (E1h),
// "R" white reverse (E5h), "c" cyan (A1h), "g" green (81h), "y" yellow
// underlined (C9h), "r" red (41h), "-" invisible (bit 0 clear), "?" other.
std::string attr_line(const TextVram& vram, int row);

}  // namespace rw

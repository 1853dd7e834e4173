// Line input on the text screen: the framed one-line editor of the input
// fields, the one-key confirmation prompt and the raw input used by the hex
// editor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rw {

struct ScreenUi;

// Edits a new, empty text in field `field` (0-12) under a cyan frame with
// `title` on its top line. Returns the key that ended the input: 0Dh
// (accepted), 03h (cancelled) or 1Bh (only on fields that allow ESC); -1 for
// a field number outside the table. `buffer` holds the text typed so far.
int mline_read(ScreenUi& ui, int field, std::string_view title, std::string& buffer);

// Shows `text` at (column, row), reads one key, blanks the prompt again.
// 1 when the key was RETURN, else 0. Keys typed before it are dropped.
int confirm_key(ScreenUi& ui, int column, int row, std::string_view text, uint8_t attr);

// Reads up to `max` keys straight into the character bytes of successive
// cells from cell `position` (row * 80 + column); ends on RETURN or after
// `max` keys. BS takes back the last key.
void raw_line_input(ScreenUi& ui, std::string& buffer, int max, int position);

}  // namespace rw

// Waiting for a key while the message window is shown: the up and down
// arrows and the page keys scroll it back over the lines that left it (and
// on again) instead of counting as the key.
#pragma once

#include <cstdint>
#include <string_view>

namespace rw {

struct ScreenUi;

// The next key that is no scroll key; the window is drawn again after
// each scroll key.
int message_window_key(ScreenUi& ui);

// As confirm_key, with the window shown and scrollable meanwhile: shows
// `text` at (column, row), waits for a key other than the scroll keys and
// blanks the prompt again. 1 when the key was RETURN, else 0.
int message_window_confirm(ScreenUi& ui, int column, int row, std::string_view text, uint8_t attr);

}  // namespace rw

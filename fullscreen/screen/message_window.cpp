#include "fullscreen/screen/message_window.h"

#include "fullscreen/screen/screen_codes.h"
#include "fullscreen/screen/screen_ui.h"
#include "platform/terminal/key_codes.h"

namespace rw {

int message_window_key(ScreenUi& ui) {
  for (;;) {
    const int key = ui.get_key();
    if (!ui.log.scroll_key(key)) return key;
    ui.log.msg_show(ui.scr);
  }
}

int message_window_confirm(ScreenUi& ui, int column, int row, std::string_view text, uint8_t attr) {
  const std::size_t end = text.find('\0');
  const int n = static_cast<int>(end == std::string_view::npos ? text.size() : end) + 1;
  ui.scr.put_text(column, row, n, text, attr);
  // As at every confirmation: only a key pressed once the prompt shows
  // answers it; what was typed during the operation is dropped.
  ui.pending = -1;
  ui.keys.discard_typed();
  const int key = message_window_key(ui);
  ui.scr.put_field(column, row, n, "", attr_white);
  return key == key_return ? 1 : 0;
}

}  // namespace rw

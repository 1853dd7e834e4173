// Everything the screens of the full-screen program draw and read with: the
// text screen, the message log, the menu and field tables, the key source
// and the console for diagnostics. The program entry (or a test) owns one.
#pragma once

#include <array>
#include <cstdint>

#include "fullscreen/field_def.h"
#include "fullscreen/menu_def.h"
#include "fullscreen/message_log.h"
#include "fullscreen/text_screen.h"
#include "platform/key_source.h"

namespace rw {

class Console;

struct ScreenUi {
  ScreenUi(KeySource& key_source, Console* diag_console)
      : scr(diag_console),
        menus(make_menu_table()),
        fields(make_field_table()),
        keys(key_source),
        console(diag_console) {}
  ScreenUi(const ScreenUi&) = delete;
  ScreenUi& operator=(const ScreenUi&) = delete;

  // The next key: a key given back with unget_key first, else the source's.
  int get_key() {
    if (pushed_back >= 0) {
      int k = pushed_back;
      pushed_back = -1;
      return k;
    }
    return keys.get_key();
  }
  // Gives a key back so that the next get_key reads it again (one key).
  void unget_key(int key) { pushed_back = key; }

  TextScreen scr;
  MessageLog log;
  std::array<MenuDef, menu_count> menus;
  std::array<FieldDef, field_count> fields;
  int current_field = 0;  // the field of the last mline_read
  // 1 while the command "Parameter change" runs; the media screens look at it.
  int16_t in_param_change = 0;
  KeySource& keys;
  Console* console;
  int pushed_back = -1;
};

}  // namespace rw

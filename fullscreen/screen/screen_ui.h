// Everything the screens of the full-screen program draw and read with: the
// text screen, the message log, the menu and field tables, the key source
// and the console for diagnostics. The program entry (or a test) owns one.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "core/base/text/language.h"
#include "fullscreen/screen/dir_table.h"
#include "fullscreen/screen/field_def.h"
#include "fullscreen/screen/menu_def.h"
#include "fullscreen/screen/message_log.h"
#include "fullscreen/screen/text_screen.h"
#include "platform/terminal/key_source.h"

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

  // The next key. A double-byte character is one key: the source delivers
  // its Shift-JIS lead byte and trail byte one after the other, get_key
  // reads both, gives back the lead byte and keeps the trail byte in
  // `trail` (-1 after any other key), so that a trail byte never acts as a
  // key of its own ("ア" is 83h 41h, and 41h is "A"). Line input takes the
  // trail from there; every other key loop sees the character once.
  int get_key() {
    if (pushed_back >= 0) {
      int k = pushed_back;
      pushed_back = -1;
      trail = pushed_trail;
      pushed_trail = -1;
      return k;
    }
    int k = pending >= 0 ? pending : keys.get_key();
    pending = -1;
    trail = -1;
    if (TextScreen::is_sjis_lead(static_cast<uint8_t>(k))) {
      int t = keys.get_key();
      if ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFC)) {
        trail = t;
      } else {
        pending = t;  // no trail byte: a key of its own, read next
      }
    }
    return k;
  }
  // Shows the screen on the display now. The display is brought up to date
  // at every wait for a key anyway; the message window shown in the middle
  // of a long operation (fe_show) is shown at once, as on the target, where
  // the screen is the display memory itself. Does nothing without a display.
  void present() {
    if (present_hook) present_hook();
  }

  // Gives a key back so that the next get_key reads it again (one key; a
  // double-byte character with its trail byte).
  void unget_key(int key) {
    pushed_back = key;
    pushed_trail = trail;
  }

  // The language of every text the screens draw (the message window's too).
  void set_lang(Lang l) {
    lang = l;
    log.lang = l;
  }
  Lang lang = Lang::ja;

  TextScreen scr;
  MessageLog log;
  std::array<MenuDef, menu_count> menus;
  std::array<FieldDef, field_count> fields;
  int current_field = 0;  // the field of the last mline_read
  // 1 while the command "Parameter change" runs; the media screens look at it.
  int16_t in_param_change = 0;
  DirTable dir_table;  // the file browser's listing
  KeySource& keys;
  Console* console;
  int pushed_back = -1;
  int pushed_trail = -1;
  int trail = -1;    // trail byte of the last key when it was a double-byte character
  int pending = -1;  // a key read after a lead byte that was no trail byte
  std::function<void()> present_hook;  // set by the program entry on a terminal
};

}  // namespace rw

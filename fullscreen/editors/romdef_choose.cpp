#include "fullscreen/editors/romdef_choose.h"

#include <string>

#include "core/base/state/context.h"
#include "core/base/text/labels.h"
#include "core/device/device_select.h"
#include "core/device/romdef_catalogue.h"
#include "core/device/romdef_file.h"
#include "core/device/romdef_record.h"
#include "fullscreen/editors/device_lists.h"
#include "fullscreen/editors/rom_define_steps.h"
#include "fullscreen/screen/menu.h"
#include "fullscreen/screen/screen_ui.h"
#include "platform/terminal/key_codes.h"

namespace rw {

namespace {

// Makes record i the current device; a record that cannot be read or
// selected leaves the device before current. 0 or -1.
int take_record(Context& cx, int i) {
  std::string line;
  if (romdef_line_read(cx, i, line) < 0) return -1;
  DeviceState& dev = cx.device;
  const RomDef before = dev.current;
  const bool was_selected = dev.selected;
  dev.current = romdef_decode(line);
  if (device_select(cx) < 0) {
    dev.current = before;
    dev.selected = was_selected;
    return -1;
  }
  return 0;
}

// The displayed entry of the current device: the first whose name is its
// name; 0 (the first entry) when none is.
int current_entry(Context& cx) {
  const auto& list = cx.device.disp_list;
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string line;
    if (romdef_line_read(cx, list[i], line) < 0) continue;
    if (romdef_decode(line).name == cx.device.current.name) return static_cast<int>(i);
  }
  return 0;
}

}  // namespace

int romdef_choose(Context& cx, ScreenUi& ui) {
  romdef_open(cx);
  romdef_load_current(cx);
  const int n = static_cast<int>(cx.device.disp_list.size());
  chooser_items(cx, ui);
  // RETURN alone keeps the current device, as ESC does.
  menu_open_on(ui, kChooserMenu, kChooserTitle, n, current_entry(cx));
  ui.scr.title_bar(label_text(ui.lang, Label::choose_keys));
  int result = 0;
  while (result == 0) {
    int i = 0;
    int key = 0;
    menu_select(ui, kChooserMenu, kChooserTitle, i, key);
    if (key == key_esc || key == key_ctrl_c) {
      result = key;
    } else if (key == key_return && i >= 0 && i < n) {  // an empty list chooses nothing
      take_record(cx, cx.device.disp_list[static_cast<std::size_t>(i)]);
      result = 1;
    }
  }
  menu_close(ui, kChooserMenu);
  romdef_save_current(cx);
  romdef_close(cx);
  return result;
}

}  // namespace rw

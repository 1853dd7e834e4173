#include "fullscreen/editors/device_lists.h"

#include "core/base/state/context.h"
#include "core/device/romdef_file.h"
#include "core/device/romdef_record.h"
#include "fullscreen/editors/rom_define_steps.h"
#include "fullscreen/screen/screen_ui.h"

namespace rw {

namespace {

// The line text of record i, read into the scratch record; blank when the
// record cannot be read (the catalogue has reported it).
std::string record_text(Context& cx, int i, bool chooser) {
  std::string line;
  if (romdef_line_read(cx, i, line) < 0 || romdef_parse(cx, line, 0) < 0) return std::string();
  return device_line_text(cx, cx.device.scratch[0], chooser);
}

}  // namespace

void device_list_items(Context& cx, ScreenUi& ui) {
  ui.menus[kDeviceListMenu].item_text = [&cx](int i) { return record_text(cx, i, false); };
}

void chooser_items(Context& cx, ScreenUi& ui) {
  ui.menus[kChooserMenu].item_text = [&cx](int i) {
    const auto& list = cx.device.disp_list;
    if (i < 0 || i >= static_cast<int>(list.size())) return std::string();
    return record_text(cx, list[static_cast<std::size_t>(i)], true);
  };
}

}  // namespace rw

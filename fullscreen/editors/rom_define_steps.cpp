/*
 * Asks for the values of a device record one at a time and puts each answer in the record held by
 * DefineEdit; writing it to the catalogue is left to the caller. A list step first gives its menu
 * the item texts, then has value_list run it, and stores the result only when it is 0 or more, so
 * a cancelled step leaves its field alone. The retry count and the name are typed on an input line
 * instead. The steps share edit_cancel, which must be false when a pass begins.
 */
#include "fullscreen/editors/rom_define_steps.h"

#include <string>
#include <vector>

#include "core/base/state/context.h"
#include "core/base/text/labels.h"
#include "core/base/text/strf.h"
#include "core/device/category_table.h"
#include "core/device/pulse_width.h"
#include "core/device/romdef_record.h"
#include "fullscreen/screen/line_input.h"
#include "fullscreen/screen/menu.h"
#include "fullscreen/screen/screen_ui.h"
#include "platform/terminal/key_codes.h"

namespace rw {

namespace {

// These share one menu table with the numbers in the header, where 1, 2, 3 and 11 are taken: a
// number used twice would have its item texts replaced by set_items.
constexpr int kCategoryMenu = 4;
constexpr int kVccMenu = 5;
constexpr int kVppMenu = 6;
constexpr int kMantissaMenu = 7;
constexpr int kDecadeMenu = 8;
constexpr int kMultiplierMenu = 9;
constexpr int kDisplayMenu = 10;

void set_items(DefineEdit& e, int menu, ItemTextFn items) {
  e.ui.menus[static_cast<std::size_t>(menu)].item_text = std::move(items);
}

// The entry of a voltage list named `name`; 0 when none is.
template <typename Entry>
int voltage_index(const std::vector<Entry>& list, const std::string& name) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int>(i);
  return 0;
}

}  // namespace

int value_list(DefineEdit& e, int menu, std::string_view title, int count, int current) {
  if (e.edit_cancel) return -1;
  menu_open_on(e.ui, menu, title, count, e.on_values ? current : 0);
  int item = 0;
  int key = 0;
  // Other keys, ESC among them, go round again, so the list stays open.
  do {
    menu_select(e.ui, menu, title, item, key);
  } while (key != key_return && key != key_ctrl_c);
  menu_close(e.ui, menu);
  if (key == key_ctrl_c) {
    e.edit_cancel = true;
    return -1;
  }
  return item >= 0 && item < count ? item : -1;
}

void step_category(DefineEdit& e) {
  set_items(e, kCategoryMenu, [](int i) { return category_name_text(i, 12); });
  const int i =
      value_list(e, kCategoryMenu, "  Category  ", e.cx.device.category_count, e.record.ctg);
  if (i >= 0) e.record.ctg = static_cast<int16_t>(i);
}

void step_vcc(DefineEdit& e) {
  const auto& vcc = e.cx.device.voltages.vcc;
  // The function stays in the menu after this step returns, so it refers to the list in the device
  // state and not to a local copy.
  set_items(e, kVccMenu, [&vcc](int i) { return vcc.at(static_cast<std::size_t>(i)).name; });
  const int i = value_list(e, kVccMenu, " Vcc  ", static_cast<int>(vcc.size()),
                           voltage_index(vcc, e.record.vcc));
  if (i >= 0) e.record.vcc = vcc[static_cast<std::size_t>(i)].name;
}

void step_vpp(DefineEdit& e) {
  const auto& vpp = e.cx.device.voltages.vpp;
  set_items(e, kVppMenu, [&vpp](int i) { return vpp.at(static_cast<std::size_t>(i)).name; });
  const int i = value_list(e, kVppMenu, "  Vpp  ", static_cast<int>(vpp.size()),
                           voltage_index(vpp, e.record.vpp));
  if (i >= 0) e.record.vpp = vpp[static_cast<std::size_t>(i)].name;
}

void step_mantissa(DefineEdit& e) {
  set_items(e, kMantissaMenu, [](int i) { return std::string(tpals_text(i)); });
  const int i = value_list(e, kMantissaMenu, label_text(e.ui.lang, Label::mantissa_title),
                           kTpalsCount, e.record.tpals);
  if (i >= 0) e.record.tpals = static_cast<int16_t>(i);
}

void step_decade(DefineEdit& e) {
  set_items(e, kDecadeMenu, [](int i) { return std::string(kpals_text(i)); });
  const int i = value_list(e, kDecadeMenu, label_text(e.ui.lang, Label::decade_title), kKpalsCount,
                           e.record.kpals);
  if (i >= 0) e.record.kpals = static_cast<int16_t>(i);
}

void step_multiplier(DefineEdit& e) {
  set_items(e, kMultiplierMenu, [](int i) { return strf("%d   ", i); });
  const int i = value_list(e, kMultiplierMenu, label_text(e.ui.lang, Label::multiplier_title), 10,
                           e.record.mul);
  if (i >= 0) e.record.mul = static_cast<int16_t>(i);
}

void step_display(DefineEdit& e) {
  set_items(e, kDisplayMenu, [lang = e.ui.lang](int i) {
    return label_text(lang, i == 0 ? Label::disp_shown : Label::disp_hidden);
  });
  // The list runs opposite to the field: disp 1 is item 0 (shown) and disp 0 is item 1 (hidden),
  // so 1 - x converts both ways.
  const int i = value_list(e, kDisplayMenu, "Disp", 2, 1 - e.record.disp);
  if (i >= 0) e.record.disp = static_cast<int16_t>(1 - i);
}

void step_retry(DefineEdit& e) {
  if (e.edit_cancel) return;
  std::string text;
  if (mline_read(e.ui, kRetryField, "Retry     ", text) == key_ctrl_c) {
    e.edit_cancel = true;
    return;
  }
  int retry = 0;
  // Typed "25" gives 2, then 2 * 10 + 5 = 25; an empty line gives 0.
  for (char c : text) retry = retry * 10 + (c - '0');  // the field takes two digits only
  e.record.retry = static_cast<int16_t>(retry);
}

void step_name(DefineEdit& e, bool keep_on_cancel) {
  std::string text;
  const int key = mline_read(e.ui, kNameField, kNameTitle, text);
  if (key == key_ctrl_c) {
    e.edit_cancel = true;
    // Without keep_on_cancel the name is still set from the text, but edit_cancel makes add() drop
    // the whole record.
    if (keep_on_cancel) return;
  }
  e.record.name = romdef_key(text);
}

}  // namespace rw

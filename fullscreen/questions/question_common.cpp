/*
 * Gives the question screens a full panel repaint and a menu loop that ends only with an item or a
 * cancel.
 */
#include "fullscreen/questions/question_common.h"

#include "core/base/text/labels.h"
#include "fullscreen/main_screen.h"
#include "fullscreen/screen/menu.h"
#include "fullscreen/screen/screen_ui.h"
#include "platform/terminal/key_codes.h"

namespace rw {
namespace {

constexpr int kParamMenu = 16;
// Must equal the number of entries in the main screen's parameter list, Quit included.
constexpr int kParamCount = 9;

}  // namespace

void redraw_panels(Context& cx, ScreenUi& ui) {
  draw_device_panel(cx, ui);
  draw_job_panel(cx, ui);
}

int choose_item(ScreenUi& ui, int menu, const std::string& title, int count) {
  menu_open(ui, menu, title, count);
  for (;;) {
    int index = 0, key = 0;
    menu_select(ui, menu, title, index, key);
    if (key == key_ctrl_c) return -1;
    if (key != key_return) continue;
    menu_close(ui, menu);
    // Redrawn only after this menu is closed, so that closing cannot wipe it.
    if (ui.in_param_change == 1)
      menu_refresh(ui, kParamMenu, label_text(ui.lang, Label::param_title), kParamCount);
    return index;
  }
}

}  // namespace rw

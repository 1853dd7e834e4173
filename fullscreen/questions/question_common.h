// Pieces shared by the question screens.
#pragma once

#include <string>

namespace rw {

struct Context;
struct ScreenUi;

// Both panels drawn again with the job's current values.
void redraw_panels(Context& cx, ScreenUi& ui);

// Opens `menu` with `count` items and selects until RETURN or Ctrl-C (other
// keys are ignored). RETURN closes the menu, puts the parameter-change list
// back while "Parameter change" runs, and gives the item; Ctrl-C gives -1
// and leaves the menu for the next screen to cover.
int choose_item(ScreenUi& ui, int menu, const std::string& title, int count);

}  // namespace rw

// Scrolling menus with a moving highlight. Each menu has a green frame at
// column - 2, row - 1, width + 4 wide and visible + 2 high, with its title on
// the frame's top row. The list does not wrap at either end.
#pragma once

#include <string_view>

namespace rw {

struct ScreenUi;

// Every routine returns 0, or -1 (doing nothing) for a menu number outside 0-18.

// Shows the menu with `count` items from the first item, cursor on row 0.
int menu_open(ScreenUi& ui, int menu, std::string_view title, int count);
// As menu_open, with the highlight on `item` (scrolled into the page; the
// first item when `item` is outside the list).
int menu_open_on(ScreenUi& ui, int menu, std::string_view title, int count, int item);
// Highlights the cursor row and moves it with the arrow keys until another
// key comes; gives back the selected item (top + cursor) and that key. The
// menu and its highlight stay on the screen.
int menu_select(ScreenUi& ui, int menu, std::string_view title, int& index, int& key);
// Erases the menu, frame and items.
int menu_close(ScreenUi& ui, int menu);
// Redraws after the items or their number changed, keeping the scroll
// position and the cursor where they still fit.
int menu_refresh(ScreenUi& ui, int menu, std::string_view title, int count);
// Frame, title and one page of items; menu_draw first moves to the first
// item, menu_redraw keeps cursor and top.
int menu_draw(ScreenUi& ui, int menu, std::string_view title);
int menu_redraw(ScreenUi& ui, int menu, std::string_view title);

}  // namespace rw

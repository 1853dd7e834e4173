/*
 * Draws scrolling lists and moves a highlight through them, keeping the state of each in its
 * ui.menus record so that it lasts between calls. Opening a menu sets its item count and visible
 * rows and starts at the first item; selecting moves cursor and top until a key other than an
 * arrow comes; refreshing fits the old position to a new count. Drawing takes visible and top from
 * the record, so both must be set before a page is drawn. The selected item is top + cursor
 * throughout.
 */
#include "fullscreen/screen/menu.h"

#include <algorithm>
#include <string>

#include "fullscreen/screen/screen_codes.h"
#include "fullscreen/screen/screen_ui.h"
#include "platform/terminal/key_codes.h"

namespace rw {
namespace {

MenuDef* menu_at(ScreenUi& ui, int menu) {
  if (menu < 0 || menu >= menu_count) return nullptr;
  return &ui.menus[static_cast<std::size_t>(menu)];
}

// A menu whose callback was never filled in shows empty texts; calling an empty std::function
// would throw.
std::string item_text(const MenuDef& d, int i) {
  if (!d.item_text) return std::string();
  std::string text = d.item_text(i);
  if (text.size() > 79) text.resize(79);
  return text;
}

void put_item(ScreenUi& ui, const MenuDef& d, int row_index, int item, uint8_t attr) {
  ui.scr.put_text(d.column, d.row + row_index, d.width, item_text(d, item), attr);
}

// The frame lies two cells outside the items at the sides and one row above and below: with column
// 10 and width 20, columns 8 to 31 are cleared.
void clear_frame(ScreenUi& ui, const MenuDef& d, int visible) {
  ui.scr.clear_area(d.column - 2, d.row - 1, d.width + 4, visible + 2);
}

// The title goes on after the frame because it overwrites the frame's top row. Rows are drawn
// without a highlight, which menu_select adds.
void draw_page(ScreenUi& ui, const MenuDef& d, std::string_view title) {
  ui.scr.draw_frame(d.column - 2, d.row - 1, d.width + 4, d.visible + 2, attr_green);
  ui.scr.put_text(d.column, d.row - 1, d.width, title, attr_white_reverse);
  for (int i = 0; i < d.visible; ++i) put_item(ui, d, i, d.top + i, attr_white);
}

}  // namespace

int menu_draw(ScreenUi& ui, int menu, std::string_view title) {
  MenuDef* d = menu_at(ui, menu);
  if (d == nullptr) return -1;
  d->cursor = 0;
  d->top = 0;
  draw_page(ui, *d, title);
  return 0;
}

int menu_redraw(ScreenUi& ui, int menu, std::string_view title) {
  MenuDef* d = menu_at(ui, menu);
  if (d == nullptr) return -1;
  draw_page(ui, *d, title);
  return 0;
}

// The whole frame of the previous use is cleared, so that a menu reopened
// with fewer items leaves no rows of its old frame behind, and so is the
// new frame: the items do not cover the margin column on either side, where
// whatever stood there before (the message window) would show through.
int menu_open(ScreenUi& ui, int menu, std::string_view title, int count) {
  MenuDef* d = menu_at(ui, menu);
  if (d == nullptr) return -1;
  clear_frame(ui, *d, d->visible);
  d->cursor = 0;
  d->count = std::max(count, 0);
  d->visible = std::min(d->max_rows, d->count);
  clear_frame(ui, *d, d->visible);
  return menu_draw(ui, menu, title);
}

int menu_open_on(ScreenUi& ui, int menu, std::string_view title, int count, int item) {
  if (menu_open(ui, menu, title, count) < 0) return -1;
  MenuDef& d = *menu_at(ui, menu);
  if (item <= 0 || item >= d.count) return 0;
  // The item goes on the first row unless that would leave empty rows at the end. With 25 items
  // and 10 rows, item 7 gives top 7 and cursor 0, item 20 gives top 15 and cursor 5.
  d.top = std::min(item, d.count - d.visible);
  d.cursor = item - d.top;
  return menu_redraw(ui, menu, title);
}

int menu_refresh(ScreenUi& ui, int menu, std::string_view title, int count) {
  MenuDef* d = menu_at(ui, menu);
  if (d == nullptr) return -1;
  // This must come before visible changes, since the old value tells how tall the frame on the
  // screen is.
  clear_frame(ui, *d, d->visible);
  d->count = std::max(count, 0);
  if (d->count < d->max_rows) {
    d->visible = d->count;
    d->top = 0;
  } else {
    d->visible = d->max_rows;
    // With 10 rows and top 15, a count falling from 25 to 22 pulls top back to 12. The cursor
    // stays on its row, so it then stands on another item.
    if (d->top + d->visible > d->count) d->top = d->count - d->visible;
  }
  // An emptied menu keeps its cursor on row 0 rather than above the list.
  if (d->cursor >= d->visible) d->cursor = std::max(d->visible - 1, 0);
  return menu_redraw(ui, menu, title);
}

int menu_close(ScreenUi& ui, int menu) {
  MenuDef* d = menu_at(ui, menu);
  if (d == nullptr) return -1;
  clear_frame(ui, *d, d->visible);
  return 0;
}

// An empty menu has no row to highlight; any key other than an arrow ends it
// with index 0.
int menu_select(ScreenUi& ui, int menu, std::string_view title, int& index, int& key) {
  MenuDef* dp = menu_at(ui, menu);
  if (dp == nullptr) return -1;
  MenuDef& d = *dp;
  index = d.top + d.cursor;
  if (d.visible > 0) ui.scr.fill_attr(d.column, d.row + d.cursor, d.width, attr_yellow_ul);
  ui.scr.put_text(d.column, d.row - 1, d.width, title, attr_white_reverse);
  for (;;) {
    key = ui.get_key();
    ui.scr.cursor_hide();
    if (key == key_up) {
      if (d.cursor > 0) {
        ui.scr.fill_attr(d.column, d.row + d.cursor, d.width, attr_white);
        --d.cursor;
        --index;
        ui.scr.fill_attr(d.column, d.row + d.cursor, d.width, attr_yellow_ul);
      } else if (d.top > 0) {
        // The highlight comes off before the scroll so that the old first row moves down as a
        // plain one; row 0 is then written anew with the item above it.
        ui.scr.fill_attr(d.column, d.row, d.width, attr_white);
        --d.top;
        --index;
        ui.scr.scroll_area_down(d.column, d.row, d.width, d.visible);
        put_item(ui, d, 0, index, attr_yellow_ul);
      }
    } else if (key == key_down) {
      if (d.cursor < d.visible - 1) {
        ui.scr.fill_attr(d.column, d.row + d.cursor, d.width, attr_white);
        ++d.cursor;
        ++index;
        ui.scr.fill_attr(d.column, d.row + d.cursor, d.width, attr_yellow_ul);
      } else if (d.visible > 0 && d.top + d.cursor < d.count - 1) {
        ui.scr.fill_attr(d.column, d.row + d.cursor, d.width, attr_white);
        ++d.top;
        ++index;
        ui.scr.scroll_area_up(d.column, d.row, d.width, d.visible);
        put_item(ui, d, d.cursor, index, attr_yellow_ul);
      }
    } else {
      // RETURN, ESC and other keys end the selection alike; the caller tells them apart by `key`.
      return 0;
    }
  }
}

}  // namespace rw

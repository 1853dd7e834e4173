/*
 * Sorts the catalogue's records in place by name or by category number. romdef_sort_key asks for
 * the key and its item number goes to romdef_sort_records, which compares neighbouring records and
 * writes them back through scratch slots 0 and 1, whose former contents are lost. A key other than
 * 0 or 1 ends the program.
 */
#include "fullscreen/editors/romdef_sort.h"

#include <cstring>

#include "core/base/services/console.h"
#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"
#include "core/device/romdef_file.h"
#include "core/device/romdef_record.h"
#include "fullscreen/editors/device_lists.h"
#include "fullscreen/editors/rom_define_steps.h"
#include "fullscreen/screen/menu.h"
#include "fullscreen/screen/screen_ui.h"
#include "platform/terminal/key_codes.h"

namespace rw {

namespace {

[[noreturn]] void system_error(Context& cx, const char* text) {
  cx.console->write(text);
  program_exit(1);
}

int read_into(Context& cx, int i, int slot) {
  std::string line;
  if (romdef_line_read(cx, i, line) < 0) return -1;
  return romdef_parse(cx, line, slot);
}

int write_from(Context& cx, int i, int slot) {
  std::string line;
  if (romdef_format(cx, line, slot) < 0) return -1;
  return romdef_line_write(cx, i, line);
}

// Whether record a goes after record b.
bool greater(Context& cx, const RomDef& a, const RomDef& b, int key) {
  switch (key) {
    case 0: {
      const std::string ka = romdef_key(a.name);
      const std::string kb = romdef_key(b.name);
      // The comparison runs over the length of ka, so it counts on romdef_key padding both names
      // to the same length.
      return std::memcmp(ka.data(), kb.data(), ka.size()) > 0;  // unsigned bytes, blanks included
    }
    case 1:
      return a.ctg > b.ctg;
    default:
      system_error(cx, "System error (romdef_rom_sort) \n");
  }
}

}  // namespace

std::string Romdef_sort1(Context& cx, int i) {
  switch (i) {
    case 0:
      return "  Name  ";
    case 1:
      return "Category";
    default:
      system_error(cx, "System error (Romdef_sort1) \n");
  }
}

int romdef_sort_key(Context& cx, ScreenUi& ui) {
  ui.menus[kSortMenu].item_text = [&cx](int i) { return Romdef_sort1(cx, i); };
  menu_open(ui, kSortMenu, "  Sort  ", 2);
  int key_item = 0;
  int key = 0;
  do {
    // Only Enter leaves this menu: the sort cannot be cancelled here.
    menu_select(ui, kSortMenu, "  Sort  ", key_item, key);
  } while (key != key_return);
  menu_close(ui, kSortMenu);
  return key_item;
}

bool romdef_sort_records(Context& cx, int count, int key_item) {
  // Each pass carries the smallest record of d..count-1 (the bubble, slot
  // 1) down to position s.
  RomDef& slot0 = cx.device.scratch[0];
  RomDef& bubble = cx.device.scratch[1];
  bool ok = true;
  // Names C, A, B: the first pass carries A past C, giving A, C, B; the second swaps C and B. With
  // fewer than two records no pass runs and the result is true.
  for (int s = 0; ok && s <= count - 2; ++s) {
    ok = read_into(cx, count - 1, 1) == 0;
    for (int d = count - 2; ok && d >= s; --d) {
      ok = read_into(cx, d, 0) == 0;
      if (!ok) break;
      // Equal records are not swapped, so they keep their order.
      if (greater(cx, slot0, bubble, key_item)) {
        ok = write_from(cx, d, 1) == 0 && write_from(cx, d + 1, 0) == 0;
      } else {
        // Record d is now the smallest so far and already stands in its place, so nothing is
        // written.
        bubble = slot0;
      }
    }
  }
  return ok;
}

}  // namespace rw

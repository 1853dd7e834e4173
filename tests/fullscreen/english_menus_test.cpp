// The English texts of romwriter's menus, item by item and in their order,
// as the screen shows them. The texts are the screen's own: this table is
// the one place to change when they change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/text/language.h"
#include "fullscreen/screen/text_screen.h"
#include "program_fixture.h"

namespace rw {
namespace {

using test::ScreenRun;
using test::ScreenWorkspace;

struct MenuTexts {
  const char* menu;
  std::vector<std::string> items;  // top to bottom, without their padding blanks
};

// clang-format off
const MenuTexts kEnglishMenus[] = {
    {"parameter change", {"ROM type", "Read medium, file", "Write medium, file", "Verify medium",
                          "Top address", "Total address number", "Ofset write", "Alignment",
                          "Quit"}},
    {"change", {"Change", "Lock ON", "Lock OFF", "Quit"}},
};
// clang-format on

// A row of the screen, one character a cell (a cell that is no ASCII
// character is "#": an English menu has none).
std::string ascii_row(const TextVram& v, int row) {
  std::string s;
  for (int c = 0; c < TextVram::columns; ++c) {
    const uint16_t code = v.at(c, row).code;
    s += code >= 0x20 && code < 0x7F ? static_cast<char>(code) : '#';
  }
  return s;
}

// True when the screen shows the items on rows one under the other, each
// beginning in the same column.
bool shows_menu(const TextVram& v, const std::vector<std::string>& items) {
  for (int row = 0; row + static_cast<int>(items.size()) <= TextVram::rows; ++row) {
    const std::string first = ascii_row(v, row);
    for (std::size_t column = first.find(items[0]); column != std::string::npos;
         column = first.find(items[0], column + 1)) {
      bool all = true;
      for (std::size_t k = 0; k < items.size() && all; ++k) {
        const std::string line = ascii_row(v, row + static_cast<int>(k));
        const std::string& item = items[k];
        // The item, then at least one blank or the menu's frame.
        all = line.compare(column, item.size(), item) == 0 &&
              (column + item.size() >= line.size() || line[column + item.size()] == ' ' ||
               line[column + item.size()] == '#');
      }
      if (all) return true;
    }
  }
  return false;
}

// Parameter change from the command menu, then the change menu of the
// first parameter.
TEST(EnglishMenus, EachMenuShowsItsItemsInOrder) {
  ScreenWorkspace ws;
  const ScreenRun r =
      test::run_screen({},
                       "{down}{down}{down}{down}{down}{down}{down}{down}{down}{down}{down}"
                       "{enter}{enter}{esc}{esc}{ctrl-c}",
                       [](Context& cx) { cx.lang = Lang::en; });
  for (const MenuTexts& m : kEnglishMenus) {
    bool seen = false;
    for (const TextVram& v : r.waits) seen = seen || shows_menu(v, m.items);
    EXPECT_TRUE(seen) << "the " << m.menu << " menu is never shown with its English items";
  }
}

}  // namespace
}  // namespace rw

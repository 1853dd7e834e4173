/*
 * Drives the menu functions against an in-memory screen and checks drawn text, attribute letters
 * and the stored position. A test opens a menu with an item count, feeds it scripted keys and
 * compares what came back. The position lives in the menu's definition as `top`, the first item
 * shown, and `cursor`, the highlighted row below it; the selected index is their sum. Successive
 * selections within one test carry on from that position, so their order matters, while googletest
 * gives each test a fresh fixture.
 */
#include "fullscreen/screen/menu.h"

#include <gtest/gtest.h>

#include "core/base/text/strf.h"
#include "support/ui_fixture.h"

namespace rw {
namespace {

// Menu 12 sits at column 40, row 3, 14 cells wide, at most 6 rows.
struct MenuFixture : test::UiFixture, ::testing::Test {
  static constexpr int m = 12;
  const std::string title = "Media         ";
  MenuDef& def() { return ui.menus[m]; }
  void SetUp() override {
    // The label fills the 14 cells exactly: 5 for "item " and 9 for the left-aligned number. A
    // highlight check over 14 cells thus covers the whole row.
    def().item_text = [](int i) { return strf("item %-9d", i); };
  }
  // Selects with the keys of `script`; gives back the index and ends on the final key.
  int select(std::string_view script, int* key_out = nullptr) {
    type(script);
    // Starting at -1 keeps an index that was never set from passing as item 0.
    int index = -1, key = -1;
    EXPECT_EQ(menu_select(ui, m, title, index, key), 0);
    if (key_out != nullptr) *key_out = key;
    return index;
  }
};

TEST_F(MenuFixture, ShortMenuHasCountPlusTwoRowsAndDoesNotWrap) {
  // Row 7 is the first row below the frame: the top border is on row 2, three items on rows 3-5
  // and the bottom border on row 6.
  ui.scr.put_field(0, 7, 80, std::string(80, 'x'), 0xE1);
  menu_open(ui, m, title, 3);
  EXPECT_EQ(text(38, 2, 18), "╭─Media         ─╮");
  EXPECT_EQ(text(38, 3, 18), "│ item 0         │");
  EXPECT_EQ(text(38, 5, 18), "│ item 2         │");
  EXPECT_EQ(text(38, 6, 18), "╰────────────────╯");
  EXPECT_EQ(text(38, 7, 18), std::string(18, 'x'));  // below the frame: untouched
  EXPECT_EQ(select("{up}{enter}"), 0);
  EXPECT_EQ(attrs(3, 40, 14), std::string(14, 'y'));
  int key = 0;
  // Four downs from item 0 stop at item 2, the last of three. Esc ends the selection too and still
  // reports the index, so only the key tells it from Enter.
  EXPECT_EQ(select("{down}{down}{down}{down}{esc}", &key), 2);
  EXPECT_EQ(key, 0x1B);
  EXPECT_EQ(def().top, 0);
  EXPECT_EQ(attrs(5, 40, 14), std::string(14, 'y'));
  EXPECT_EQ(attrs(3, 40, 14), std::string(14, '.'));
  EXPECT_EQ(text(38, 6, 18), "╰────────────────╯");
}

TEST_F(MenuFixture, DownFromTheSixthRowScrollsThirteenItems) {
  menu_open(ui, m, title, 13);
  EXPECT_EQ(def().visible, 6);
  EXPECT_EQ(select("{down}{down}{down}{down}{down}{enter}"), 5);
  EXPECT_EQ(def().top, 0);
  // The cursor already stands on the sixth row, so one more down moves the list instead: top 1 +
  // cursor 5 = item 6.
  EXPECT_EQ(select("{down}{enter}"), 6);
  EXPECT_EQ(def().top, 1);
  EXPECT_EQ(def().cursor, 5);
  EXPECT_EQ(text(40, 3, 14), "item 1");
  EXPECT_EQ(text(40, 7, 14), "item 5");
  EXPECT_EQ(text(40, 8, 14), "item 6");
  EXPECT_EQ(attrs(8, 40, 14), std::string(14, 'y'));
  EXPECT_EQ(attrs(7, 40, 14), std::string(14, '.'));
  EXPECT_EQ(text(38, 9, 18), "╰────────────────╯");
  // To the end and back up past the top.
  EXPECT_EQ(select("{down}{down}{down}{down}{down}{down}{down}{enter}"), 12);
  EXPECT_EQ(def().top, 7);
  EXPECT_EQ(text(40, 8, 14), "item 12");
  std::string ups;
  for (int i = 0; i < 6; ++i) ups += "{up}";
  // Five ups bring the cursor from row 5 to row 0 at item 7; the sixth scrolls top from 7 to 6.
  EXPECT_EQ(select(ups + "{enter}"), 6);
  EXPECT_EQ(def().top, 6);
  EXPECT_EQ(def().cursor, 0);
  EXPECT_EQ(text(40, 3, 14), "item 6");
  EXPECT_EQ(attrs(3, 40, 14), std::string(14, 'y'));
  EXPECT_EQ(text(40, 4, 14), "item 7");
  EXPECT_EQ(attrs(4, 40, 14), std::string(14, '.'));
}

TEST_F(MenuFixture, RefreshKeepsScrollAndCursorWhereTheyFit) {
  menu_open(ui, m, title, 13);
  std::string downs;
  for (int i = 0; i < 9; ++i) downs += "{down}";
  EXPECT_EQ(select(downs + "{enter}"), 9);  // top 4, cursor 5
  ASSERT_EQ(def().top, 4);
  menu_refresh(ui, m, title, 12);  // still fits
  EXPECT_EQ(def().top, 4);
  EXPECT_EQ(def().cursor, 5);
  // 4 + 6 is more than 8, so top becomes 8 - 6 = 2. The cursor row stays, which moves the
  // selection from item 9 to item 7.
  menu_refresh(ui, m, title, 8);  // top + visible > count: top = count - visible
  EXPECT_EQ(def().top, 2);
  EXPECT_EQ(def().cursor, 5);
  EXPECT_EQ(text(40, 3, 14), "item 2");
  EXPECT_EQ(text(40, 8, 14), "item 7");
  menu_refresh(ui, m, title, 3);  // fewer than max_rows: top 0, cursor on the last row
  EXPECT_EQ(def().top, 0);
  EXPECT_EQ(def().visible, 3);
  EXPECT_EQ(def().cursor, 2);
  EXPECT_EQ(text(38, 6, 18), "╰────────────────╯");
  EXPECT_EQ(text(38, 7, 18), "");  // the old frame's rows are gone
  EXPECT_EQ(select("{enter}"), 2);
}

TEST_F(MenuFixture, EmptiedMenuKeepsItsCursorOnTheList) {
  menu_open(ui, m, title, 4);
  select("{down}{down}{enter}");
  menu_refresh(ui, m, title, 0);
  EXPECT_EQ(def().cursor, 0);
  EXPECT_EQ(text(38, 2, 18), "╭─Media         ─╮");
  EXPECT_EQ(text(38, 3, 18), "╰────────────────╯");
  // With no items the index still comes back as 0, so it does not show that an item exists.
  EXPECT_EQ(select("{down}{up}{enter}"), 0);
  EXPECT_EQ(attrs(2, 40, 14), std::string(14, 'R'));  // nothing highlighted on the frame
  EXPECT_EQ(attrs(3, 40, 14), std::string(14, 'g'));
}

TEST_F(MenuFixture, ReopeningWithFewerItemsErasesTheWholeOldFrame) {
  menu_open(ui, m, title, 6);
  select("{down}{down}{enter}");
  // Six items reached down to a border on row 9, two reach only to row 5. Opening also puts the
  // cursor back to 0, where a refresh would keep it if it fits.
  menu_open(ui, m, title, 2);
  EXPECT_EQ(def().cursor, 0);
  EXPECT_EQ(text(38, 5, 18), "╰────────────────╯");
  for (int r = 6; r <= 9; ++r) EXPECT_EQ(text(38, r, 18), "") << r;
  menu_close(ui, m);
  for (int r = 2; r <= 9; ++r) EXPECT_EQ(line(r), "") << r;
}

// The first use of a menu over the message window: the margin columns
// between the frame and the items belong to the menu, not to the window.
TEST_F(MenuFixture, FirstOpenBlanksTheMarginsInsideItsFrame) {
  // The frame spans columns 38-55 and the items 40-53, which leaves columns 39 and 54 as margins.
  for (int r = 2; r <= 10; ++r) ui.scr.put_field(37, r, 42, std::string(42, 'x'), 0x41);
  menu_open(ui, m, title, 3);
  for (int r = 3; r <= 5; ++r) {
    EXPECT_EQ(text(38, r, 18), "│ item " + std::to_string(r - 3) + "         │") << r;
    EXPECT_EQ(cell(39, r).attr, 0xE1) << r;
    EXPECT_EQ(cell(54, r).attr, 0xE1) << r;
  }
  EXPECT_EQ(text(37, 7, 20), std::string(20, 'x'));  // below the frame: untouched
}

TEST_F(MenuFixture, DrawStartsAtTheFirstItemRedrawKeepsThePosition) {
  menu_open(ui, m, title, 13);
  select("{down}{down}{down}{down}{down}{down}{down}{enter}");  // top 2, cursor 5
  menu_redraw(ui, m, title);
  EXPECT_EQ(text(40, 3, 14), "item 2");
  EXPECT_EQ(def().cursor, 5);
  menu_draw(ui, m, title);
  EXPECT_EQ(text(40, 3, 14), "item 0");
  EXPECT_EQ(def().top, 0);
  EXPECT_EQ(def().cursor, 0);
}

TEST_F(MenuFixture, SelectHidesTheCursorAndRejectsUnknownMenus) {
  menu_open(ui, m, title, 2);
  EXPECT_TRUE(ui.scr.vram().cursor_visible);
  select("x");
  EXPECT_FALSE(ui.scr.vram().cursor_visible);
  int index = 0, key = 0;
  // Valid numbers run from 0 to 18, so 19 is the first one past the table.
  EXPECT_EQ(menu_select(ui, 19, title, index, key), -1);
  EXPECT_EQ(menu_open(ui, -1, title, 3), -1);
}

TEST(MenuTable, FixedPlacesOfTheNineteenMenus) {
  auto t = make_menu_table();
  EXPECT_EQ(t[0].label, "  0");
  EXPECT_EQ(t[18].label, " 18");
  EXPECT_EQ((std::array{t[14].column, t[14].row, t[14].width, t[14].max_rows}),
            (std::array{40, 3, 30, 13}));
  EXPECT_EQ((std::array{t[17].column, t[17].width, t[17].max_rows}), (std::array{65, 12, 4}));
  EXPECT_EQ((std::array{t[1].column, t[1].width, t[1].max_rows}), (std::array{12, 65, 15}));
  // Every frame lies inside rows 1-23 and columns 0-79 at full height.
  for (const MenuDef& d : t) {
    EXPECT_GE(d.column - 2, 0) << d.label;
    // The right border stands one margin cell past the items: for menu 17 that is 65 + 12 + 1 =
    // 78.
    EXPECT_LE(d.column + d.width + 1, 79) << d.label;
    EXPECT_LE(d.row + d.max_rows, 23) << d.label;
  }
}

}  // namespace
}  // namespace rw

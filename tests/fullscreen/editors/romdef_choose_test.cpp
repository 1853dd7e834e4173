#include "fullscreen/editors/romdef_choose.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/services/program_exit.h"
#include "editor_fixture.h"

namespace rw {
namespace {

using test::CfgRecord;
using test::read_file;
using test::rom_cfg;

const CfgRecord kCurrent{"27256", 7, "6V", "12.5V"};

struct ChooserTest : test::EditorFixture {
  // Records 0-4; record 1 is not displayed, so the list is 0, 2, 3, 4.
  std::vector<CfgRecord> records = [] {
    // Record 1 is also the current device, so choose() starts with the highlight on the first
    // entry and scripts can count their downs from there.
    auto r = test::editor_records();
    r[1].disp = 0;
    return r;
  }();

  int choose(std::string_view script) {
    workspace(records, kCurrent);
    type(script);
    const int r = romdef_choose(cx, ui);
    EXPECT_EQ(keys.remaining(), 0u);
    return r;
  }
  std::string line11() const { return read_file("ROM.CFG").substr(11 * 66, 66); }
};

TEST_F(ChooserTest, ListsOnlyDisplayedRecordsAndTakesTheHighlightedOne) {
  EXPECT_EQ(choose("{down}{down}{enter}"), 1);
  const TextVram& v = at_wait(2);
  EXPECT_EQ(screen_text(v, 16, 2, 61),
            "  Rom name        Category      Vcc   Vpp    Pw    Retry Mul");
  EXPECT_EQ(screen_text(v, 16, 3, 6), "2716");
  EXPECT_EQ(screen_text(v, 16, 4, 6), "271024");
  EXPECT_EQ(screen_text(v, 16, 5, 6), "28C256");
  EXPECT_EQ(screen_text(v, 16, 6, 6), "Pals");
  EXPECT_EQ(screen_text(v, 16, 8, 6), "");
  EXPECT_EQ(attr_line(v, 5).substr(16, 61), std::string(61, 'y'));
  EXPECT_EQ(screen_line(v, 0), "  ROM 選択 {return}確定 {esc}前候補");
  EXPECT_EQ(cx.device.current.name, "28C256              ");
  EXPECT_TRUE(cx.device.selected);
  EXPECT_EQ(cx.device.setup.alg, ProgClass::at28_page);
  EXPECT_EQ(line11(), records[3].text() + std::string(64 - records[3].text().size(), ' ') + "\r\n");
  EXPECT_EQ(screen_text(ui.scr.vram(), 16, 5, 6), "");  // the menu is closed
}

TEST_F(ChooserTest, EscKeepsTheCurrentDeviceAndCtrlCCancels) {
  const std::string before = rom_cfg(records, kCurrent);
  EXPECT_EQ(choose("{down}{esc}"), 0x1B);
  EXPECT_EQ(cx.device.current.name, "27256               ");
  EXPECT_EQ(read_file("ROM.CFG"), before);
  // The second run keeps the same workspace: the ESC before it changed nothing, so the old device
  // is still the one to keep.
  waits.clear();
  type("{down}{ctrl-c}");
  EXPECT_EQ(romdef_choose(cx, ui), 0x03);
  EXPECT_EQ(cx.device.current.name, "27256               ");
}

TEST_F(ChooserTest, EmptyListChoosesNothing) {
  for (auto& r : records) r.disp = 0;
  EXPECT_EQ(choose("{enter}{down}{enter}{esc}"), 0x1B);
  EXPECT_EQ(cx.device.current.name, "27256               ");
}

// The highlight must stop at the last entry: 150 downs in a list of 100 end on R99, while wrapping
// round would end on R50.
TEST_F(ChooserTest, AtMostTheFirstHundredDisplayedRecords) {
  records.clear();
  for (int i = 0; i < 150; ++i) records.push_back({"R" + std::to_string(i), 7, "6V", "12.5V"});
  std::string keys_down;
  for (int i = 0; i < 150; ++i) keys_down += "{down}";
  EXPECT_EQ(choose(keys_down + "{enter}"), 1);
  EXPECT_EQ(ui.menus[2].count, 100);
  EXPECT_EQ(cx.device.current.name, "R99                 ");
}

// The list opens on the current device when it is displayed, so RETURN
// alone keeps it; on the first entry when it is not (not displayed, or
// beyond the first hundred). A current device far down scrolls the list.
TEST_F(ChooserTest, OpensOnTheCurrentDeviceSoThatReturnKeepsIt) {
  std::vector<CfgRecord> many;
  for (int i = 0; i < 150; ++i) many.push_back({"R" + std::to_string(i), 7, "6V", "12.5V"});
  struct Case {
    const char* what;
    bool many;
    CfgRecord current;
    const char* taken;
    int row;  // the highlighted row at the first wait
  };
  // The row is 3 plus the list position. It is -1 for entries that need scrolling, where only the
  // highlighted text is checked.
  const Case cases[] = {
      {"the fourth displayed entry", false, {"28C256", 47, "5V", "12.5V"}, "28C256", 5},
      {"the last entry", false, {"Pals", 3, "6V", "21V"}, "Pals", 6},
      {"not displayed: the first", false, {"27256", 7, "6V", "12.5V"}, "2716", 3},
      {"on a later page", true, {"R60", 7, "6V", "12.5V"}, "R60", -1},
      {"the hundredth", true, {"R99", 7, "6V", "12.5V"}, "R99", -1},
      {"beyond the hundred: the first", true, {"R120", 7, "6V", "12.5V"}, "R0", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, at_wait(0) would still be the first case's screen.
    waits.clear();
    workspace(c.many ? many : records, c.current);
    type("{enter}");
    EXPECT_EQ(romdef_choose(cx, ui), 1);
    EXPECT_EQ(keys.remaining(), 0u);
    // Names are padded with blanks to 20 characters, so the text up to the first blank is
    // compared.
    EXPECT_EQ(cx.device.current.name.substr(0, cx.device.current.name.find(' ')), c.taken);
    const TextVram& v = at_wait(0);
    // Stays -1 when no list row is lit over its full width of 61 cells, which the assertion below
    // then reports.
    int lit = -1;
    for (int row = 3; row < 24; ++row)
      if (attr_line(v, row).substr(16, 61) == std::string(61, 'y')) lit = row;
    ASSERT_GE(lit, 3) << "a highlighted row";
    EXPECT_EQ(screen_text(v, 16, lit, static_cast<int>(std::string(c.taken).size())), c.taken);
    if (c.row >= 0) {
      EXPECT_EQ(lit, c.row);
    }
  }
}

}  // namespace
}  // namespace rw

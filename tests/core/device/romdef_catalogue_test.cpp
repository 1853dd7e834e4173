/*
 * Runs the catalogue functions on a small rom.cfg written into a temporary work directory. The
 * file is a row of 66-byte lines: twelve header lines, the last of which holds the remembered
 * device, then one line for each record. romdef_find opens and closes the file by itself, while
 * the line, count and list functions work between romdef_open and romdef_close. A record that is
 * found goes through device selection, so the voltages of VC.CFG must be loaded beforehand.
 */
#include "core/device/romdef_catalogue.h"

#include <gtest/gtest.h>

#include "core/base/services/program_exit.h"
#include "core/base/text/sjis.h"
#include "core/device/romdef_file.h"
#include "core/device/romdef_record.h"
#include "core/device/vc_load.h"
#include "support/config_fixture.h"

namespace rw {
namespace {

using test::CfgRecord;

class CatalogueTest : public ::testing::Test {
 protected:
  // Without the voltage tables from vc_load a found record would have no codes for its setup, such
  // as the 210 expected for 21V.
  void SetUp() override {
    test::write_file("VC.CFG", test::vc_cfg(test::default_vc_lines()));
    ASSERT_EQ(vc_load(cx), 0);
  }
  void catalogue(const std::vector<CfgRecord>& records) {
    test::write_file("rom.cfg", test::rom_cfg(records));
  }

  test::TempWorkDir dir;
  test::CfgContext c;
  Context& cx = c.cx;
};

TEST_F(CatalogueTest, FindMatchesTheBlankPaddedNameExactly) {
  // The last record has voltages of its own, so a hit on it can be told from a hit on the
  // lower-case name by its Vpp.
  catalogue({{"27C256", 7}, {"2764a", 4}, {"2764A", 4, "6V     ", "21V    "}});
  EXPECT_EQ(romdef_find(cx, "2764A"), 1);
  EXPECT_EQ(cx.device.current.name, "2764A               ");
  EXPECT_EQ(cx.device.current.vpp, "21V    ");
  EXPECT_EQ(cx.device.setup.vpp_code, 210);
  EXPECT_TRUE(cx.device.selected);
  EXPECT_EQ(romdef_find(cx, "2764A   "), 1) << "trailing blanks still match";
  EXPECT_EQ(romdef_find(cx, "2764A" + std::string(20, ' ')), 1) << "also beyond 20 characters";

  // Clearing the current device makes sure that the name checked below was stored by this second
  // search.
  cx.device.current = {};
  EXPECT_EQ(romdef_find(cx, "2764a"), 1) << "the lower-case record exists as such";
  EXPECT_EQ(cx.device.current.name, "2764a               ");

  // Cut to 20 characters, the longer name below would equal the first record, so this also shows
  // that an overlong name is not shortened into a match.
  EXPECT_EQ(romdef_find(cx, "27C512"), -1);
  EXPECT_EQ(romdef_find(cx, "27C256               X"), -1)
      << "more than 20 characters match nothing";
  EXPECT_FALSE(cx.device.rom_cfg.is_open());
  EXPECT_TRUE(c.fe.msgs.empty());
}

TEST_F(CatalogueTest, FindDoesNotMatchADifferentCase) {
  catalogue({{"2764a", 4}});
  EXPECT_EQ(romdef_find(cx, "2764A"), -1);
}

TEST_F(CatalogueTest, EmptyCatalogueFindsNothing) {
  catalogue({});
  EXPECT_EQ(romdef_find(cx, "2764A"), -1);
  romdef_open(cx);
  EXPECT_EQ(romdef_count_get(cx), 0);
  EXPECT_EQ(romdef_disp_list(cx), 0);
  romdef_close(cx);
}

TEST_F(CatalogueTest, FoundRecordWithCategoryOutsideTheTableIsRefused) {
  catalogue({{"27C256", 7}, {"BROKEN", 52}});
  ASSERT_EQ(romdef_find(cx, "27C256"), 1);
  // Called directly, device_select clears the selected flag on a bad category. romdef_find has to
  // leave the earlier device wholly in force: record, setup and flag.
  EXPECT_EQ(romdef_find(cx, "BROKEN"), -1);
  EXPECT_EQ(cx.device.current.name, "27C256              ") << "the device before stays current";
  EXPECT_STREQ(cx.device.setup.name, "27256");
  EXPECT_TRUE(cx.device.selected);
  ASSERT_EQ(c.fe.msgs.size(), 1u);
  EXPECT_NE(c.fe.msgs[0].first.find("BROKEN: category 52"), std::string::npos);
}

TEST_F(CatalogueTest, LineLevelAccessKeepsColumnsAndOffsets) {
  catalogue({{"A", 1}, {"B", 2}});
  romdef_open(cx);
  std::string line;
  // Record numbers start at 0 after the twelve header lines, so record 1 is the line at byte 13 *
  // 66.
  ASSERT_EQ(romdef_line_read(cx, 1, line), 0);
  EXPECT_EQ(line.size(), 65u);
  EXPECT_EQ(line.back(), ' ');
  ASSERT_EQ(romdef_parse(cx, line, 1), 0);
  const RomDef& b = cx.device.scratch[1];
  EXPECT_EQ(b.name, "B                   ");
  EXPECT_EQ(b.ctg, 2);
  EXPECT_EQ(b.tpals, 3);
  EXPECT_EQ(b.kpals, 3);
  EXPECT_EQ(b.retry, 25);
  EXPECT_EQ(b.mul, 3);
  EXPECT_EQ(b.disp, 1);
  EXPECT_EQ(b.vcc, "6.25V  ");
  EXPECT_EQ(b.vpp, "12.5V  ");

  // format -> write -> read gives the same record, and the writer's layout.
  cx.device.scratch[0] = b;
  // b refers to scratch slot 1, so changing the copy in slot 0 leaves it alone.
  cx.device.scratch[0].name = "NEWNAME";
  cx.device.scratch[0].retry = 7;
  std::string out;
  ASSERT_EQ(romdef_format(cx, out, 0), 0);
  // The formatted text is longer than the 66-byte line it goes to. The write must stay inside its
  // own line, or the file size and the neighbouring record checked below would change.
  EXPECT_EQ(out.size(), 68u);
  EXPECT_EQ(out.substr(0, 57), "NEWNAME             02  0 0 3 3 07  03  1 6.25V   12.5V  ");
  ASSERT_EQ(romdef_line_write(cx, 0, out), 0);
  romdef_close(cx);

  const std::string file = test::read_file("rom.cfg");
  ASSERT_EQ(file.size(), 14u * 66);
  EXPECT_EQ(file.substr(12 * 66, 66), test::cfg_line(out.substr(0, 57)));
  EXPECT_EQ(file.substr(13 * 66, 66), test::cfg_line(CfgRecord{"B", 2}.text()))
      << "its neighbour is untouched";
}

TEST_F(CatalogueTest, DisplayedListHoldsTheFirstHundredShownRecords) {
  std::vector<CfgRecord> records;
  for (int i = 0; i < 150; ++i) {
    CfgRecord r{"P" + std::to_string(i), 4};
    // Record 3 is hidden, so the list skips from 2 to 4 and its hundredth entry is record 100. The
    // count of 150 still includes the hidden one.
    r.disp = (i == 3) ? 0 : 1;
    records.push_back(r);
  }
  catalogue(records);
  romdef_open(cx);
  ASSERT_EQ(romdef_count_get(cx), 150);
  EXPECT_EQ(romdef_disp_list(cx), 100);
  ASSERT_EQ(cx.device.disp_list.size(), 100u);
  EXPECT_EQ(cx.device.disp_list[2], 2);
  EXPECT_EQ(cx.device.disp_list[3], 4) << "the hidden record is left out";
  EXPECT_EQ(cx.device.disp_list[99], 100);
  romdef_close(cx);
}

TEST_F(CatalogueTest, LoadAndSaveCurrentDevice) {
  catalogue({{"27C256", 7}, {"AT28C256", 47}});
  romdef_open(cx);
  ASSERT_EQ(romdef_load_current(cx), 0);
  // 2764A is not among the two records; the current device comes from the header line that
  // remembers it.
  EXPECT_EQ(cx.device.current.name, "2764A               ");
  EXPECT_STREQ(cx.device.setup.name, "2764A");
  EXPECT_EQ(cx.device.record_count, 2);
  EXPECT_EQ(cx.device.disp_list.size(), 2u);
  romdef_close(cx);

  // Remembering the device is romwriter's behaviour, so this part needs a second context with its
  // own voltage tables.
  Context full(Program::romwriter);
  test::MessageFrontEnd fe;
  full.fe = &fe;
  ASSERT_EQ(vc_load(full), 0);
  const std::string before = test::read_file("rom.cfg");
  ASSERT_EQ(romdef_find(full, "AT28C256"), 1);  // romwriter remembers it in line 11
  const std::string after = test::read_file("rom.cfg");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(11 * 66, 20), "AT28C256            ");
  EXPECT_EQ(after.substr(0, 11 * 66), before.substr(0, 11 * 66));
  EXPECT_EQ(after.substr(12 * 66), before.substr(12 * 66));
}

TEST_F(CatalogueTest, LineModeFindNeverWritesTheCatalogue) {
  catalogue({{"27C256", 7}});
  const std::string before = test::read_file("rom.cfg");
  ASSERT_EQ(romdef_find(cx, "27C256"), 1);
  EXPECT_EQ(test::read_file("rom.cfg"), before);
}

TEST_F(CatalogueTest, ListFileShowsEveryRecord) {
  // 99V and the 8V of the next record are undefined voltages, which the listing shows as asterisks
  // filling the column: six for Vcc and seven for Vpp. The pulse indices 0 and 4 give 10ms.
  CfgRecord hidden{"HIDDEN", 27, "6.25V  ", "99V    ", 0, 4, 10, 0, 0};
  CfgRecord unknown_vcc{"NOVCC", 19, "8V     ", "12.5V  ", 5, 4, 5, 1, 1};
  catalogue({{"27C256", 7}, hidden, unknown_vcc});
  ASSERT_EQ(romdef_list_file(cx), 0);
  const std::string lst = test::read_file("romdef.lst");
  const std::string expect =
      "27C256              27256       6.25V 12.5V  2.5ms 25    03  " + sjis("表示") + "  \r\n" +
      "HIDDEN              27080       6.25V *******10ms  10    00  " + sjis("未　") + "  \r\n" +
      "NOVCC               271024      ******12.5V  50ms  05    01  " + sjis("表示") + "  \r\n";
  EXPECT_EQ(lst, expect);
}

// The device editor holds ROM.CFG open, writes romdef.lst through it and
// goes on changing records.
TEST_F(CatalogueTest, ListFileLeavesTheEditorsCatalogueOpen) {
  catalogue({{"27C256", 7}});
  romdef_open(cx);
  ASSERT_EQ(romdef_list_file(cx), 0);
  ASSERT_TRUE(cx.device.rom_cfg.is_open());
  // Writing after the listing shows that the open file is still usable. The Vcc text starts at
  // column 42 of a record, which is where the last check reads it.
  ASSERT_EQ(romdef_line_write(cx, 0, CfgRecord{"27C256", 7, "6V     "}.text()), 0);
  romdef_close(cx);
  EXPECT_FALSE(cx.device.rom_cfg.is_open());
  EXPECT_EQ(test::read_file("rom.cfg").substr(12 * 66 + 42, 7), "6V     ");
}

TEST(CatalogueOpen, MissingCatalogueEndsTheProgram) {
  test::TempWorkDir dir;
  test::CfgContext c;
  // The exit arrives as a ProgramExit exception, so the test can check the status without the test
  // program itself ending.
  try {
    romdef_open(c.cx);
    FAIL() << "no exit";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, 1);
  }
  EXPECT_EQ(c.console.out, sjis("コンフィグファイルがオープン出来ません。\n") +
                               sjis("環境変数の指定は間違っていませんか。\n"));
}

}  // namespace
}  // namespace rw

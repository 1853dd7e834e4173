#include "fullscreen/editors/rom_define.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/base/services/program_exit.h"
#include "core/base/text/sjis.h"
#include "editor_fixture.h"
#include "platform/terminal/key_decoder.h"

namespace rw {
namespace {

using test::cfg_line;
using test::CfgRecord;
using test::read_file;
using test::rom_cfg;

const CfgRecord kCurrent{"27256", 7, "6V", "12.5V"};

// The records are plain members: a test changes them before edit() to set the catalogue, and after
// it to describe the file it expects.
struct RomDefineTest : test::EditorFixture {
  std::vector<CfgRecord> records = test::editor_records();
  std::vector<std::string> cfg_at_wait;  // ROM.CFG while the editor waited for each key

  // Runs the editor on the catalogue with the keys of the script, which
  // must end it; false when it asked for more keys than the script holds.
  bool edit(std::string_view script) {
    workspace(records, kCurrent);
    // Reads the file from disk, so an entry holds only what the editor had really written out by
    // that wait.
    also_at_wait = [this] { cfg_at_wait.push_back(read_file("ROM.CFG")); };
    type(script);
    try {
      rom_define(cx, ui);
    } catch (const ProgramExit&) {
      return false;
    }
    // Keys left over mean that the editor ended too early, which is as wrong as asking for too
    // many.
    return keys.remaining() == 0;
  }
  // The whole ROM.CFG as it must be for these records.
  std::string cfg_of(const std::vector<CfgRecord>& r) const { return rom_cfg(r, kCurrent); }
  std::string cfg() const { return read_file("ROM.CFG"); }
  static bool shows(const TextVram& v, const std::string& text) {
    for (int row = 0; row < 24; ++row)
      if (screen_line(v, row).find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(RomDefineTest, ListShowsEveryRecordWithItsValues) {
  ASSERT_TRUE(edit("{esc}"));
  const TextVram& v = at_wait(0);
  EXPECT_EQ(screen_text(v, 12, 2, 65),
            "  Rom name        Category      Vcc   Vpp    Pw    Retry Mul Disp");
  EXPECT_EQ(screen_text(v, 12, 4, 65),
            "27256               27256       6V    12.5V  2.5ms 25    03  表示");
  EXPECT_EQ(screen_text(v, 12, 7, 20), "Pals");
  EXPECT_EQ(screen_text(v, 12, 9, 20), "");  // five records, the frame on row 8
  // Record n stands on row 3 + n, so the highlight on row 3 is record 0 and "Pals", record 4, is
  // on row 7.
  EXPECT_EQ(attr_line(v, 3).substr(12, 65), std::string(65, 'y'));
  EXPECT_EQ(v.at(10, 8).code, cell_bottom_left);
  EXPECT_EQ(screen_line(v, 0), "  {A} 追加  {D} 削除  {S} Sort  {return} 変更  {esc} 戻り");
  EXPECT_EQ(cfg(), cfg_of(records));  // leaving rewrites the same count
}

// The name and each value are asked in a fixed order, and a list position is the value stored:
// seven downs from the top give category 7, two give mantissa 2.
TEST_F(RomDefineTest, AddWritesTheNewRecordAfterTheLast) {
  ASSERT_TRUE(
      edit("A"
           "NEW1{enter}"
           "{down}{down}{down}{down}{down}{down}{down}{enter}"  // category 7
           "{down}{down}{enter}"                                // Vcc 6V
           "{down}{enter}"                                      // Vpp 21V
           "{down}{down}{enter}"                                // mantissa 2
           "{down}{down}{down}{down}{enter}"                    // decade 4
           "15{enter}"                                          // retry
           "{down}{down}{down}{down}{enter}"                    // multiplier 4
           "{down}{enter}"                                      // not displayed
           "{esc}"));
  records.push_back({"NEW1", 7, "6V", "21V", 2, 4, 15, 4, 0});
  EXPECT_EQ(cfg_at_wait.back(), cfg_of(records));  // in the file before the editor ends
  EXPECT_EQ(cfg(), cfg_of(records));
  // The sixth record has index 5, so it is shown on row 3 + 5 = 8, where the frame was before.
  EXPECT_EQ(screen_text(last_wait(), 12, 8, 4), "NEW1");
}

// The name and category are already entered when Ctrl-C comes, so this shows that a record is
// written only once all its steps are done.
TEST_F(RomDefineTest, AddCancelledInTheVccListAsksNothingMoreAndWritesNothing) {
  const std::string before = rom_cfg(records, kCurrent);
  ASSERT_TRUE(
      edit("A"
           "X{enter}"
           "{enter}"
           "{ctrl-c}"
           "{esc}"));
  EXPECT_EQ(cfg(), before);
  EXPECT_FALSE(shows(last_wait(), "Vpp  ─"));
  // The list still counts five entries: the half-entered record is not kept in memory either.
  EXPECT_EQ(ui.menus[1].count, 5);
}

// The single ESC after Ctrl-C must leave the editor; a further step would take that key and the
// script would run out.
TEST_F(RomDefineTest, AddCancelledInTheNameSkipsEveryStep) {
  const std::string before = rom_cfg(records, kCurrent);
  ASSERT_TRUE(
      edit("A"
           "X{ctrl-c}"
           "{esc}"));
  EXPECT_EQ(cfg(), before);
}

// The pulse width is two lists, mantissa then decade. Cancelling the first must drop the moved
// highlight as well, so the record is written back with its old pair and not with half of a new
// one.
TEST_F(RomDefineTest, ChangePalsCancelledInTheMantissaRewritesTheOldValues) {
  const std::string before = rom_cfg(records, kCurrent);
  ASSERT_TRUE(
      edit("{down}{down}{down}{down}{enter}"  // record 4, "Pals"
           "{down}{down}{down}{down}{enter}"  // the "Pals    " item
           "{down}{ctrl-c}"                   // no decade list follows
           "{esc}"
           "{esc}"));
  EXPECT_EQ(cfg(), before);
}

struct ChangeCase {
  const char* name;
  const char* keys;  // from the change menu of record 0 on, ending the editor
  CfgRecord record0;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class RomDefineChange : public RomDefineTest, public ::testing::WithParamInterface<ChangeCase> {};

// The last key leaves the list, so the file seen at that wait proves that the change was written
// before the editor ended.
TEST_P(RomDefineChange, RecordZeroBecomes) {
  ASSERT_TRUE(edit(std::string("{enter}") + GetParam().keys));
  records[0] = GetParam().record0;
  EXPECT_EQ(cfg_at_wait.back(), cfg_of(records));
  EXPECT_EQ(cfg(), cfg_of(records));
}

// The change menu opens on its first item again after each value, so every group of downs counts
// from the top: four reach the pulse width, five the retry, six the multiplier, seven the display
// flag and eight the item that leaves the menu. Value lists open on the record's present value
// instead, so their downs and ups are relative: from mantissa 3, two ups give 1. The last member
// of a record is the display flag; the cases that leave it out expect a displayed record.
INSTANTIATE_TEST_SUITE_P(
    Keys, RomDefineChange,
    ::testing::Values(
        ChangeCase{"empty name is 20 blanks",
                   "{enter}{enter}{esc}{esc}",
                   {"", 0, "6V", "12.5V", 3, 3, 25, 0}},
        ChangeCase{"Ctrl-C keeps the name",
                   "{enter}ZZZ{ctrl-c}{esc}{esc}",
                   {"2716", 0, "6V", "12.5V", 3, 3, 25, 0}},
        ChangeCase{"name of 21 characters is cut",
                   "{enter}ABCDEFGHIJKLMNOPQRSTU{enter}{esc}{esc}",
                   {"ABCDEFGHIJKLMNOPQRST", 0, "6V", "12.5V", 3, 3, 25, 0}},
        ChangeCase{"ESC in a value list is ignored",
                   "{down}{enter}{down}{esc}{down}{enter}{esc}{esc}",
                   {"2716", 2, "6V", "12.5V", 3, 3, 25, 0}},
        ChangeCase{"Ctrl-C in the category keeps it",
                   "{down}{enter}{down}{ctrl-c}{esc}{esc}",
                   {"2716", 0, "6V", "12.5V", 3, 3, 25, 0}},
        ChangeCase{"pulse width, retry, multiplier, hidden",
                   // The lists open on the record's values (3 and 3): up to 1 and 2.
                   "{down}{down}{down}{down}{enter}{up}{up}{enter}{up}{enter}"
                   "{down}{down}{down}{down}{down}{enter}7{enter}"
                   "{down}{down}{down}{down}{down}{down}{enter}"
                   "{down}{down}{down}{down}{down}{down}{down}{down}{down}{enter}"
                   "{down}{down}{down}{down}{down}{down}{down}{enter}{down}{enter}"
                   "{down}{down}{down}{down}{down}{down}{down}{down}{enter}{esc}",
                   {"2716", 0, "6V", "12.5V", 1, 2, 7, 9, 0}},
        ChangeCase{"Vcc and Vpp",
                   // The Vcc list opens on 6V, the third: up twice to 5V.
                   "{down}{down}{enter}{up}{up}{enter}{down}{down}{down}{enter}{down}{enter}{esc}"
                   "{esc}",
                   {"2716", 0, "5V", "21V", 3, 3, 25, 0}},
        ChangeCase{"Enter alone keeps Vcc and Vpp",
                   "{down}{down}{enter}{enter}{down}{down}{down}{enter}{enter}{esc}{esc}",
                   {"2716", 0, "6V", "12.5V", 3, 3, 25, 0}},
        ChangeCase{"Enter alone keeps the pulse width",
                   "{down}{down}{down}{down}{enter}{enter}{enter}{esc}{esc}",
                   {"2716", 0, "6V", "12.5V", 3, 3, 25, 0}},
        ChangeCase{"Enter alone keeps a hidden record hidden",
                   "{down}{down}{down}{down}{down}{down}{down}{enter}{down}{enter}"
                   "{down}{down}{down}{down}{down}{down}{down}{enter}{enter}{esc}{esc}",
                   {"2716", 0, "6V", "12.5V", 3, 3, 25, 0, 0}},
        ChangeCase{"empty retry is 0",
                   "{down}{down}{down}{down}{down}{enter}{enter}{esc}{esc}",
                   {"2716", 0, "6V", "12.5V", 3, 3, 0, 0}}));

// The name goes through the real key decoder between two typed parts, so edit() with its single
// script does not serve here. Ten characters of two bytes fill the 20-byte field exactly; the rest
// must be dropped without splitting a character.
TEST_F(RomDefineTest, NameIsStoredInShiftJisFromTheTerminalsUtf8) {
  workspace(records, kCurrent);
  type("{enter}{enter}");
  // The terminal sends UTF-8; eleven double-byte characters do not fit 20 bytes.
  KeyDecoder decoder;
  for (char c : std::string("ＲＯＭ２７Ｃ２５６ＡＢＣ")) decoder.feed(static_cast<uint8_t>(c), 0);
  while (auto k = decoder.next_key()) keys.add_key(static_cast<uint8_t>(*k));
  type("{enter}{esc}{esc}");
  rom_define(cx, ui);
  const std::string cfg_text = cfg();
  const std::string stored = cfg_text.substr(12 * 66, 20);
  EXPECT_EQ(stored, sjis("ＲＯＭ２７Ｃ２５６Ａ"));
  EXPECT_EQ(static_cast<uint8_t>(stored[0]), 0x82);  // Shift-JIS, not UTF-8 (EFh)
  EXPECT_EQ(screen_text(last_wait(), 12, 3, 20), "ＲＯＭ２７Ｃ２５６Ａ");
}

// RETURN in an empty list has no entry to take. It must still close the list, or the later keys
// would go to the wrong menu, and both voltages must stay as they were.
TEST_F(RomDefineTest, EmptyVoltageListsChooseNothing) {
  workspace(records, kCurrent);
  cx.device.voltages.vcc.clear();
  cx.device.voltages.vpp.clear();
  type("{enter}{down}{down}{enter}{enter}{down}{down}{down}{enter}{enter}{esc}{esc}");
  rom_define(cx, ui);
  EXPECT_EQ(keys.remaining(), 0u);
  EXPECT_EQ(cfg(), cfg_of(records));
}

TEST_F(RomDefineTest, DeletingRecord3Of5ShiftsTheRest) {
  ASSERT_TRUE(edit("{down}{down}D{enter}{esc}"));
  std::vector<CfgRecord> left = records;
  left.erase(left.begin() + 2);
  // The old last line stays behind the new count.
  EXPECT_EQ(cfg_at_wait.back(), cfg_of(left) + cfg_line(records[4].text()));
  EXPECT_EQ(cfg(), cfg_of(left) + cfg_line(records[4].text()));
  EXPECT_EQ(cfg().substr(10 * 66, 9), "count 004");
  // Waits count from 0: two downs, then D, then the RETURN that confirms, so wait 3 shows the
  // question.
  const TextVram& prompt = at_wait(3);  // the confirmation
  EXPECT_EQ(screen_text(prompt, 10, 23, 45), "271024              This rom delete {return}");
  EXPECT_EQ(attr_line(prompt, 23).substr(10, 45), std::string(45, 'c'));
  EXPECT_EQ(screen_line(last_wait(), 23), "");
}

// The first ESC answers the question and the second leaves the editor.
TEST_F(RomDefineTest, DeleteNotConfirmedKeepsEverything) {
  const std::string before = rom_cfg(records, kCurrent);
  ASSERT_TRUE(edit("{down}D{esc}{esc}"));
  EXPECT_EQ(cfg(), before);
}

// With no record under the highlight, RETURN and D have nothing to act on. The old line after the
// count must not be taken for a record.
TEST_F(RomDefineTest, EmptyListNamesNoRecord) {
  // Count 000, with the line its last delete left behind.
  const std::string before = rom_cfg({}, kCurrent) + cfg_line(records[0].text());
  workspace({}, kCurrent);
  test::write_file("ROM.CFG", before);
  type("{enter}D{down}{enter}D{esc}");
  rom_define(cx, ui);
  EXPECT_EQ(keys.remaining(), 0u);  // nothing asked, nothing to confirm
  EXPECT_EQ(cfg(), before);         // line 11, the count 000 and the old line untouched
  EXPECT_EQ(ui.menus[1].count, 0);
}

// ESC and Ctrl-C must leave the sort menu open, since the down and RETURN after them still choose
// its second item. Categories 7, 3, 7, 0, 7 become D, A, then B, C, E in their old order, which
// needs a stable sort.
TEST_F(RomDefineTest, SortByCategoryKeepsEqualRecordsInOrder) {
  records = {{"B", 7, "6V", "12.5V"},
             {"A", 3, "6V", "12.5V"},
             {"C", 7, "6V", "12.5V"},
             {"D", 0, "6V", "12.5V"},
             {"E", 7, "6V", "12.5V"}};
  ASSERT_TRUE(edit("S{esc}{ctrl-c}{down}{enter}{esc}"));
  EXPECT_EQ(cfg_at_wait.back(),
            cfg_of({records[3], records[1], records[0], records[2], records[4]}));
  EXPECT_EQ(cfg(), cfg_of({records[3], records[1], records[0], records[2], records[4]}));
  EXPECT_EQ(screen_text(last_wait(), 12, 3, 1), "D");
}

// Names compare with their padding blanks: "A" comes before "A B" because a blank (20h) is below
// "B" (42h). The byte B1h must come last; as a signed char it would be negative and come first.
TEST_F(RomDefineTest, SortByNameComparesUnsignedBytes) {
  records = {{"b", 0, "6V", "12.5V"},   {"\xB1", 1, "6V", "12.5V"}, {"B", 2, "6V", "12.5V"},
             {"A B", 3, "6V", "12.5V"}, {"A", 4, "6V", "12.5V"},    {"AB", 5, "6V", "12.5V"}};
  ASSERT_TRUE(edit("S{enter}{esc}"));
  EXPECT_EQ(cfg(),
            cfg_of({records[4], records[3], records[5], records[2], records[0], records[1]}));
}

TEST_F(RomDefineTest, ListFileIsWrittenAndTheEditorGoesOn) {
  ASSERT_TRUE(
      edit("L"
           "{enter}{down}{down}{down}{down}{down}{enter}7{enter}{esc}"
           "{esc}"));
  const std::string lst = read_file("romdef.lst");
  // Each of the five lines is 67 characters and CR LF, 345 bytes in all.
  ASSERT_EQ(lst.size(), 5u * 69);
  EXPECT_EQ(lst.substr(0, 20), "2716                ");
  EXPECT_EQ(lst.substr(67, 2), "\r\n");
  records[0].retry = 7;
  EXPECT_EQ(cfg(), cfg_of(records));
}

// The count field has three digits, so 999 is the most it can hold. The refusal comes before the
// name is asked, and the ESC then leaves the editor.
TEST_F(RomDefineTest, AddIsRefusedAt999Records) {
  records.assign(999, CfgRecord{"FULL", 3, "6V", "12.5V"});
  const std::string before = rom_cfg(records, kCurrent);
  ASSERT_TRUE(edit("A{esc}"));
  EXPECT_EQ(cfg(), before);
  const TextVram& v = last_wait();
  EXPECT_FALSE(shows(v, "Rom name read"));
  EXPECT_EQ(screen_line(v, 23).substr(0, 22), "ROM.CFG holds 999 devi");
  EXPECT_EQ(v.at(0, 23).attr, attr_red);
  EXPECT_TRUE(fe.posted_text("999 devices"));
}

TEST_F(RomDefineTest, ReadOnlyCatalogueIsShownAndNotChanged) {
  workspace(records, kCurrent);
  const std::string before = cfg();
  // The catalogue as it is opened when the file may only be read.
  cx.device.rom_cfg.adopt(read_file("ROM.CFG"), "ROM.CFG", false);
  // This open level is given back by romdef_close() below. The file is compared only after that,
  // so a write put off until closing would show as well.
  cx.device.rom_cfg.depth = 1;
  type("A{enter}D{enter}S{enter}L{esc}");
  rom_define(cx, ui);
  EXPECT_EQ(keys.remaining(), 0u);  // no step asked anything
  romdef_close(cx);
  EXPECT_EQ(cfg(), before);
  const TextVram& v = last_wait();
  EXPECT_EQ(screen_line(v, 23).substr(0, 20), "ROM.CFG is read-only");
  EXPECT_EQ(v.at(0, 23).attr, attr_red);
  EXPECT_EQ(screen_text(v, 12, 3, 4), "2716");  // still shown
  EXPECT_TRUE(fe.posted_text("ROM.CFG is read-only"));
  EXPECT_EQ(read_file("romdef.lst").size(), 5u * 69);  // the listing can still be written
}

}  // namespace
}  // namespace rw

#include "fullscreen/screen/text_screen.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include "core/base/text/sjis.h"
#include "fullscreen/screen/screen_codes.h"
#include "platform/terminal/screen_dump.h"
#include "support/fixtures.h"

namespace rw {
namespace {

struct ScreenFixture : ::testing::Test {
  test::ScriptConsole console;
  TextScreen scr{&console};
  std::string line(int row) const { return screen_line(scr.vram(), row); }
};

TEST(SjisCells, KanjiTakesTwoCellsDifferingInBitSeven) {
  std::vector<uint16_t> cells = TextScreen::sjis_to_cells(sjis("メッセージ画面 "));
  ASSERT_EQ(cells.size(), 16u);  // 7 double-byte characters, a blank, the end
  EXPECT_EQ(cells[0], 0x6105);
  EXPECT_EQ(cells[1], 0x6185);
  EXPECT_EQ(cells[14], 0x0020);
  EXPECT_EQ(cells[15], 0x0000);
  EXPECT_EQ(TextScreen::sjis_pair_to_cell(0x83, 0x81), 0x6105);
}

// The JIS code of a character as iconv gives it (EUC-JP is JIS with bit 7 set).
uint16_t jis_of(const char* utf8) {
  iconv_t cd = iconv_open("EUC-JP", "UTF-8");
  std::string in(utf8);
  char out[8] = {};
  char* src = in.data();
  std::size_t src_left = in.size();
  char* dst = out;
  std::size_t dst_left = sizeof out;
  iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  return static_cast<uint16_t>((static_cast<uint8_t>(out[0]) & 0x7F) << 8 |
                               (static_cast<uint8_t>(out[1]) & 0x7F));
}

TEST(SjisCells, PairConversionIsJisWithTheFirstByteLowered) {
  // Lead bytes from both ranges; trail bytes below 7Fh, 80h-9Eh and 9Fh up.
  for (const char* c : {"　", "ー", "亜", "表", "ソ", "画", "面", "腕", "漾", "燹", "熙", "ﾒ"}) {
    std::string s = sjis(c);
    if (s.size() != 2) continue;  // the half-width one is ANK
    uint16_t jis = jis_of(c);
    uint16_t expect = static_cast<uint16_t>((jis & 0xFF) << 8 | ((jis >> 8) - 0x20));
    EXPECT_EQ(TextScreen::sjis_pair_to_cell(static_cast<uint8_t>(s[0]), static_cast<uint8_t>(s[1])),
              expect)
        << c;
  }
}

TEST(SjisCells, LeadBytesAndAnk) {
  for (int b : {0x80, 0x81, 0x9F, 0xE0, 0xFC, 0xFF})
    EXPECT_TRUE(TextScreen::is_sjis_lead(static_cast<uint8_t>(b))) << b;
  for (int b : {0x00, 0x41, 0x7F, 0xA0, 0xB1, 0xDF})
    EXPECT_FALSE(TextScreen::is_sjis_lead(static_cast<uint8_t>(b))) << b;
  // Half-width katakana is ANK: one cell each.
  EXPECT_EQ(TextScreen::sjis_to_cells(sjis("ｱA")), (std::vector<uint16_t>{0xB1, 0x41, 0}));
}

TEST(SjisCells, LoneLeadByteAtTheEndStaysOneCell) {
  // The text's end is never taken as a trail byte.
  EXPECT_EQ(TextScreen::sjis_to_cells("A\x83"), (std::vector<uint16_t>{0x41, 0x83, 0}));
  EXPECT_EQ(TextScreen::sjis_to_cells(std::string_view("\x83\0B", 3)),
            (std::vector<uint16_t>{0x83, 0}));
}

TEST_F(ScreenFixture, YprtOutsideTheProgramRowsWritesNothingAndSaysSo) {
  TextVram before = scr.vram();
  EXPECT_EQ(scr.yprt(80, 5, 0x41, 0xE1), -1);
  EXPECT_EQ(scr.yprt(5, 24, 0x42, 0xC9), -1);
  EXPECT_EQ(scr.yprt(-1, 0, 0x43, 0xE1), -1);
  EXPECT_EQ(scr.vram(), before);
  EXPECT_EQ(console.out,
            "x over in yprt a = 41 b = e1 \n"
            "y over in yprt a = 42 b = c9 \n"
            "x over in yprt a = 43 b = e1 \n");
  EXPECT_EQ(scr.yprt(79, 23, 0x41, 0x41), 0);
  EXPECT_EQ(scr.vram().at(79, 23), (Cell{0x41, 0x41}));
}

TEST_F(ScreenFixture, YgetAndAtrCheckColumnFirstThenRow) {
  Cell c{};
  EXPECT_EQ(scr.yget(80, 24, c), -1);
  EXPECT_EQ(scr.atr(3, 24, 0x41), -1);
  EXPECT_EQ(console.out, "x over in yget \ny over in atr \n");
  scr.yprt(3, 2, 0x6105, 0xE1);
  EXPECT_EQ(scr.atr(3, 2, 0x41), 0);
  EXPECT_EQ(scr.yget(3, 2, c), 0);
  EXPECT_EQ(c, (Cell{0x6105, 0x41}));
}

TEST_F(ScreenFixture, CellWritesClipAtTheScreenEdges) {
  TextVram before = scr.vram();
  uint16_t codes[4] = {'a', 'b', 'c', 'd'};
  scr.write_cells(78, 3, 4, codes, 0x41);  // would run into the next row
  scr.write_cells(0, 24, 4, codes, 0x41);  // the system line
  scr.put_text(0, -1, 4, "abc", 0x41);
  scr.clear_area(70, 20, 20, 10);
  TextVram expect = before;
  expect.at(78, 3) = {'a', 0x41};
  expect.at(79, 3) = {'b', 0x41};
  EXPECT_EQ(scr.vram(), expect);
  EXPECT_EQ(console.out, "");
  uint16_t got[3];
  uint8_t attrs[3];
  scr.read_cells(78, 3, 3, got, attrs);
  EXPECT_EQ(got[1], 'b');
  EXPECT_EQ(got[2], 0);  // outside reads as an empty cell
}

TEST_F(ScreenFixture, TextsFieldsAndRuleTexts) {
  scr.put_text(0, 1, 4, "ab", 0xE1);  // one cell past the text: the zero code
  scr.put_field(0, 2, 6, "ab", 0xE1);
  scr.put_rule_text(0, 3, 8, "a b", 0xA1);
  scr.put_text(0, 4, 3, sjis("画面"), 0xE1);  // the cut falls inside the second kanji
  EXPECT_EQ(scr.vram().at(2, 1).code, 0x0000);
  EXPECT_EQ(scr.vram().at(3, 1).code, 0x0000);
  EXPECT_EQ(scr.vram().at(5, 2).code, 0x0020);
  const uint16_t rule[8] = {'a', 0x95, 'b', 0x95, 0x95, 0x95, 0x95, 0x95};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(scr.vram().at(c, 3).code, rule[c]) << c;
  EXPECT_EQ(line(3), "a─b─────");
  EXPECT_EQ(line(4), "画");                     // a lone left half shows blank
  EXPECT_EQ(scr.vram().at(2, 4).code, 0x4C2C);  // 面, JIS 4C4Ch
}

TEST_F(ScreenFixture, TitleBarAndAnkString) {
  scr.title_bar(sjis(" メニュー画面"));
  for (int c = 13; c < 80; ++c) EXPECT_EQ(scr.vram().at(c, 0), (Cell{0x20, 0xE5})) << c;
  EXPECT_EQ(line(0), " メニュー画面");
  scr.yprt(10, 5, 0x1234, 0x41);
  scr.put_ank_string(5 * 80 + 9, "XY");
  EXPECT_EQ(scr.vram().at(9, 5), (Cell{'X', 0xE1}));
  EXPECT_EQ(scr.vram().at(10, 5), (Cell{0x1259, 0x41}));  // low byte only
  scr.put_ank_string(23 * 80 + 79, "AB");                 // never into row 24
  EXPECT_EQ(scr.vram().at(79, 23).code, 'A');
  EXPECT_EQ(scr.vram().at(0, 24).code, 0x20);
}

// Graphic codes written as cells: 95h (a rule) followed by 41h is no
// kanji, E0h-FFh neither; the row's end clips.
TEST_F(ScreenFixture, AnkCellsNeverPairGraphicCodes) {
  scr.put_ank_cells(76, 3,
                    std::string("\x95"
                                "A\xE0\x9C\xFF"
                                "Z",
                                6),
                    0x81);
  EXPECT_EQ(scr.vram().at(76, 3), (Cell{0x95, 0x81}));
  EXPECT_EQ(scr.vram().at(77, 3), (Cell{'A', 0x81}));
  EXPECT_EQ(scr.vram().at(78, 3), (Cell{0xE0, 0x81}));
  EXPECT_EQ(scr.vram().at(79, 3), (Cell{0x9C, 0x81}));
  EXPECT_EQ(scr.vram().at(0, 4), (Cell{0x20, 0xE1}));
  scr.put_ank_cells(0, 24, "x", 0xE1);  // the system row stays untouched
  EXPECT_EQ(scr.vram().at(0, 24).code, 0x20);
}

TEST_F(ScreenFixture, ClearScreenLeavesRowTwentyFour) {
  scr.vram().at(5, 24) = {'Z', 0x41};
  scr.yprt(5, 23, 'Q', 0x41);
  scr.clear_screen();
  EXPECT_EQ(scr.vram().at(5, 23), (Cell{0x20, 0xE1}));
  EXPECT_EQ(scr.vram().at(5, 24), (Cell{'Z', 0x41}));
}

TEST_F(ScreenFixture, FrameOutlineLeavesTheInside) {
  scr.put_text(2, 2, 1, "X", 0x41);
  scr.draw_frame(1, 1, 4, 3, 0x81);
  EXPECT_EQ(line(1), " ╭──╮");
  EXPECT_EQ(line(2), " │X │");
  EXPECT_EQ(line(3), " ╰──╯");
  EXPECT_EQ(scr.vram().at(1, 1), (Cell{0x9C, 0x81}));
  EXPECT_EQ(scr.vram().at(4, 3), (Cell{0x9F, 0x81}));
  EXPECT_EQ(scr.vram().at(2, 2), (Cell{'X', 0x41}));
}

TEST_F(ScreenFixture, ScrollingMovesRowsWithTheirFirstAttribute) {
  scr.put_field(0, 5, 3, "aaa", 0x41);
  scr.put_field(0, 6, 3, "bbb", 0xE1);
  scr.put_field(0, 7, 3, "ccc", 0xE1);
  scr.atr(1, 5, 0xC9);
  scr.scroll_area_down(0, 5, 3, 3);
  EXPECT_EQ(line(5), "aaa");  // the first row keeps its content
  EXPECT_EQ(line(6), "aaa");
  EXPECT_EQ(line(7), "bbb");
  EXPECT_EQ(scr.vram().at(1, 6).attr, 0x41);
  scr.scroll_area_up(0, 5, 3, 3);
  EXPECT_EQ(line(5), "aaa");
  EXPECT_EQ(line(6), "bbb");
  EXPECT_EQ(line(7), "bbb");
  // A rectangle reaching past row 23 moves only the rows on the screen.
  scr.put_field(0, 23, 3, "zzz", 0xE1);
  scr.scroll_area_down(0, 22, 3, 5);
  EXPECT_EQ(line(23), "");
  EXPECT_EQ(scr.vram().at(0, 24).code, 0x20);
}

TEST_F(ScreenFixture, CursorOnAndOff) {
  EXPECT_TRUE(scr.vram().cursor_visible);
  scr.cursor_hide();
  EXPECT_FALSE(scr.vram().cursor_visible);
  scr.cursor_show();
  EXPECT_TRUE(scr.vram().cursor_visible);
}

}  // namespace
}  // namespace rw

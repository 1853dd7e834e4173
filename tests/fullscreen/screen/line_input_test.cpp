#include "fullscreen/screen/line_input.h"

#include <gtest/gtest.h>

#include "core/base/text/sjis.h"
#include "fullscreen/screen/menu.h"
#include "platform/terminal/key_codes.h"
#include "support/ui_fixture.h"

namespace rw {
namespace {

struct LineInput : test::UiFixture, ::testing::Test {
  std::string buffer;
  // The screen as it was while the last key was awaited.
  TextVram last_wait;
  void SetUp() override {
    keys.on_wait([this] { last_wait = ui.scr.vram(); });
  }
  int read(int field, std::string_view script, std::string_view title = "Title") {
    type(script);
    return mline_read(ui, field, title, buffer);
  }
  std::string waited_text(int column, int row, int n) const {
    return screen_text(last_wait, column, row, n);
  }
};

TEST_F(LineInput, HexFieldUpperCasesRefusesNonDigitsAndStopsAtMaxLength) {
  // Field 7: column 48, row 22, 8 hexadecimal digits.
  EXPECT_EQ(read(7, "aG12345678{enter}"), key_return);
  EXPECT_EQ(buffer, "A1234567");
  EXPECT_EQ(waited_text(48, 22, 30), "A1234567");
  EXPECT_EQ(last_wait.at(56, 22), (Cell{0x20, 0xE5}));  // the cursor cell
}

TEST_F(LineInput, BackspaceTakesBackTheLastCharacter) {
  EXPECT_EQ(read(7, "{bs}{bs}12{bs}{enter}"), key_return);
  EXPECT_EQ(buffer, "1");
  EXPECT_EQ(waited_text(48, 22, 30), "1");
  EXPECT_EQ(last_wait.at(49, 22), (Cell{0x20, 0xE5}));
  EXPECT_EQ(last_wait.at(50, 22), (Cell{0x20, 0xE1}));
}

TEST_F(LineInput, EscEndsOnlyTheFieldThatAllowsIt) {
  EXPECT_EQ(read(5, "ab{esc}"), key_esc);
  EXPECT_EQ(buffer, "ab");
  for (int field : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12}) {
    EXPECT_EQ(read(field, "1{esc}2{enter}"), key_return) << field;
    EXPECT_EQ(buffer, "12") << field;
  }
}

TEST_F(LineInput, CtrlCCancelsAndEveryInputStartsEmpty) {
  EXPECT_EQ(read(6, "name{ctrl-c}"), key_ctrl_c);
  EXPECT_EQ(buffer, "name");
  EXPECT_EQ(read(6, "{enter}"), key_return);
  EXPECT_EQ(buffer, "");
}

TEST_F(LineInput, ClassesAcceptTheirCharacters) {
  struct Case {
    int field;
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {
      {4, "1a2", "12"},              // decimal, at most 2
      {9, "-ff-x1", "-FF-1"},        // signed hex
      {10, "a B\x7f~", "a B\x7f~"},  // any text from 20h up
      {8, "0fz9", "0F9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read(c.field, std::string(c.typed) + "{enter}"), key_return) << c.typed;
    EXPECT_EQ(buffer, c.stored) << c.typed;
  }
}

TEST_F(LineInput, FrameAndTitleWhileEditingNothingAfter) {
  ui.scr.put_field(0, 21, 80, std::string(80, 'x'), 0xE1);
  read(7, "1{enter}", "Top address");
  // Frame at column 46, row 21, 34 x 3; the title stands on the top line.
  std::string rule;
  for (int i = 0; i < 19; ++i) rule += "─";
  EXPECT_EQ(screen_text(last_wait, 46, 21, 34), "╭─Top─address" + rule + "─╮");
  EXPECT_EQ(attr_line(last_wait, 21).substr(46, 34), std::string(34, 'c'));
  EXPECT_EQ(screen_text(last_wait, 46, 22, 34), "│ 1                              │");
  EXPECT_EQ(text(46, 21, 34), "");
  EXPECT_EQ(text(46, 22, 34), "");
  EXPECT_EQ(text(0, 21, 46), std::string(46, 'x'));
  EXPECT_FALSE(ui.scr.vram().cursor_visible);
}

TEST_F(LineInput, TextFieldKeepsDoubleByteCharactersWhole) {
  std::string ga = sjis("画");  // 89h E6h
  EXPECT_EQ(read(10, "ab" + std::string("画") + "{enter}"), key_return);
  EXPECT_EQ(buffer, "ab" + ga);
  EXPECT_EQ(waited_text(50, 22, 10), "ab画");
  // BS takes back both bytes.
  EXPECT_EQ(read(10, "画画{bs}{enter}"), key_return);
  EXPECT_EQ(buffer, ga);
  EXPECT_EQ(waited_text(50, 22, 10), "画");
  EXPECT_EQ(attr_line(last_wait, 22).substr(50, 5), "..R..");
  // No room for the trail byte: neither byte is taken.
  EXPECT_EQ(read(10, "abcde画f{enter}"), key_return);
  EXPECT_EQ(buffer, "abcdef");
  EXPECT_EQ(read(10, "abcde表f{enter}"), key_return);  // 95h 5Ch: 5Ch is no "\\" here
  EXPECT_EQ(buffer, "abcdef");
  // A lead byte waits for a trail byte; other keys are refused meanwhile.
  EXPECT_EQ(read(10, "{89} {e6}{enter}"), key_return);
  EXPECT_EQ(buffer, ga);
  // RETURN before the trail byte: the half character is not handed over.
  EXPECT_EQ(read(10, "a{89}{enter}"), key_return);
  EXPECT_EQ(buffer, "a");
  // Nor after Ctrl-C: callers use the text typed before a cancel too.
  EXPECT_EQ(read(10, "a{89}{ctrl-c}"), key_ctrl_c);
  EXPECT_EQ(buffer, "a");
  EXPECT_EQ(read(10, "a画{ctrl-c}"), key_ctrl_c);
  EXPECT_EQ(buffer, "a" + ga);
}

TEST_F(LineInput, FieldOfUnknownClassReportsEveryKey) {
  ui.fields[0].cls = 7;
  EXPECT_EQ(read(0, "12{enter}"), key_return);
  EXPECT_EQ(buffer, "");
  EXPECT_EQ(console.out, "Systen error in mline_read \nSysten error in mline_read \n");
  EXPECT_EQ(mline_read(ui, 13, "", buffer), -1);
}

TEST_F(LineInput, ConfirmKeyLeavesThePromptAreaBlankEitherWay) {
  for (const char* script : {"{enter}", "{esc}", "y"}) {
    ui.scr.put_field(0, 22, 80, std::string(80, 'x'), 0xE1);
    type(script);
    int r = confirm_key(ui, 40, 22, "Write command ok? {enter}", 0xA1);
    EXPECT_EQ(r, std::string(script) == "{enter}" ? 1 : 0) << script;
    EXPECT_EQ(waited_text(40, 22, 26), "Write command ok? {enter}");
    EXPECT_EQ(last_wait.at(65, 22).code, 0x0000);
    EXPECT_EQ(attr_line(last_wait, 22).substr(40, 26), std::string(26, 'c'));
    EXPECT_EQ(line(22), std::string(40, 'x') + std::string(26, ' ') + std::string(14, 'x'));
    EXPECT_EQ(attrs(22, 40, 26), std::string(26, '.'));
    EXPECT_EQ(text(66, 22, 14), std::string(14, 'x'));
  }
  EXPECT_EQ(keys.remaining(), 0u);
}

TEST_F(LineInput, RawLineInputWritesCharacterBytesOnly) {
  int p = 5 * 80 + 10;
  ui.scr.put_field(10, 5, 6, "......", 0x41);
  type("AB{bs}C{enter}");
  raw_line_input(ui, buffer, 4, p);
  EXPECT_EQ(buffer, "AC");
  EXPECT_EQ(text(10, 5, 6), "AC....");
  EXPECT_EQ(last_wait.at(12, 5).attr, 0xE5);  // the cursor cell while waiting
  EXPECT_EQ(ui.scr.vram().at(12, 5), (Cell{'.', 0xE1}));
  EXPECT_EQ(ui.scr.vram().at(13, 5), (Cell{'.', 0x41}));
  // Ends by itself after `max` keys, without RETURN.
  type("12");
  raw_line_input(ui, buffer, 2, p);
  EXPECT_EQ(buffer, "12");
  EXPECT_EQ(keys.remaining(), 0u);
  // BS zeroes the character byte it takes back.
  type("Z{bs}{enter}");
  raw_line_input(ui, buffer, 3, p);
  EXPECT_EQ(buffer, "");
  EXPECT_EQ(ui.scr.vram().at(10, 5).code, 0x0000);
}

TEST_F(LineInput, RawLineInputNeverWritesRowTwentyFour) {
  type("abc");
  raw_line_input(ui, buffer, 3, 23 * 80 + 79);
  EXPECT_EQ(buffer, "abc");
  EXPECT_EQ(ui.scr.vram().at(79, 23).code, 'a');
  EXPECT_EQ(ui.scr.vram().at(0, 24), (Cell{0x20, 0xE1}));
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

TEST(ScreenUiKeys, AKeyGivenBackIsReadAgainFirst) {
  test::UiFixture f;
  f.type("5{enter}");
  f.ui.unget_key('4');
  std::string buffer;
  raw_line_input(f.ui, buffer, 2, 80);
  EXPECT_EQ(buffer, "45");
  EXPECT_EQ(f.keys.remaining(), 1u);
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// "ア" is 83h 41h: its trail byte is the code of "A", which must not arrive
// as a key of its own in a menu or any other key loop.
TEST(ScreenUiKeys, ADoubleByteCharacterIsOneKey) {
  test::UiFixture f;
  f.type("アB{89}{0d}");
  EXPECT_EQ(f.ui.get_key(), 0x83);
  EXPECT_EQ(f.ui.trail, 0x41);
  EXPECT_EQ(f.ui.get_key(), 'B');
  EXPECT_EQ(f.ui.trail, -1);
  // A lead byte followed by no trail byte: the next key is a key of its own.
  EXPECT_EQ(f.ui.get_key(), 0x89);
  EXPECT_EQ(f.ui.trail, -1);
  EXPECT_EQ(f.ui.get_key(), key_return);
  // Given back, the character comes again whole.
  f.type("ア");
  EXPECT_EQ(f.ui.get_key(), 0x83);
  f.ui.unget_key(0x83);
  EXPECT_EQ(f.ui.get_key(), 0x83);
  EXPECT_EQ(f.ui.trail, 0x41);
  EXPECT_EQ(f.keys.remaining(), 0u);
}

TEST(ScreenUiKeys, MenuSelectionEndsOnTheWholeCharacter) {
  test::UiFixture f;
  f.ui.menus[12].item_text = [](int) { return std::string(14, 'i'); };
  menu_open(f.ui, 12, "t", 3);
  f.type("{down}ア{down}");
  int index = -1, key = -1;
  menu_select(f.ui, 12, "t", index, key);
  EXPECT_EQ(key, 0x83);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(f.ui.get_key(), key_down);  // the next key is the one typed after it
}

TEST(ScreenUiKeys, RawLineInputTakesADoubleByteCharacterWholeOrNotAtAll) {
  test::UiFixture f;
  std::string buffer;
  f.type("a画{enter}");
  raw_line_input(f.ui, buffer, 4, 80);
  EXPECT_EQ(buffer, "a" + sjis("画"));
  f.type("ab画c");
  raw_line_input(f.ui, buffer, 3, 80);
  EXPECT_EQ(buffer, "abc");
}

}  // namespace
}  // namespace rw

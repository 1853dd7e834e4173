#include "fullscreen/screen/message_log.h"

#include <gtest/gtest.h>

#include "core/base/text/sjis.h"
#include "core/base/text/strf.h"
#include "platform/terminal/key_codes.h"
#include "support/ui_fixture.h"

namespace rw {
namespace {

using test::UiFixture;

TEST(MessageLog, SixteenMessagesShowTwoToSixteenOldestOnTop) {
  UiFixture f;
  for (int i = 1; i <= 16; ++i) f.ui.log.msg_push(strf("message %d", i), i == 16 ? 0x41 : 0xE1);
  f.ui.log.msg_show(f.ui.scr);
  for (int k = 0; k < 15; ++k)
    EXPECT_EQ(f.text(38, 3 + k, 40), strf("message %d", k + 2)) << "row " << 3 + k;
  EXPECT_EQ(f.attrs(17, 38, 10), "rrrrrrrrrr");
  EXPECT_EQ(f.attrs(3, 38, 40), std::string(40, '.'));
}

TEST(MessageLog, WindowFrameTitleAndHide) {
  UiFixture f;
  f.ui.scr.put_field(0, 10, 80, std::string(80, 'x'), 0xE1);
  f.ui.log.msg_puts(sjis("書込み完了"));
  f.ui.log.msg_show(f.ui.scr);
  EXPECT_EQ(f.line(2), std::string(37, ' ') + "╭メッセージ画面" + std::string(26, ' ') + "╮");
  EXPECT_EQ(f.attrs(2, 37, 42), "g" + std::string(40, 'R') + "g");
  EXPECT_EQ(
      f.line(18), std::string(37, ' ') + "╰" + [] {
        std::string s;
        for (int i = 0; i < 40; ++i) s += "─";
        return s;
      }() + "╯");
  // Lines never written are invisible; the newest line is at the bottom.
  EXPECT_EQ(f.attrs(3, 38, 40), std::string(40, '-'));
  EXPECT_EQ(f.text(38, 17, 40), "書込み完了");
  EXPECT_EQ(f.line(10), std::string(37, 'x') + "│" + std::string(40, ' ') + "│x");
  f.ui.log.msg_hide(f.ui.scr);
  EXPECT_EQ(f.line(10), std::string(37, 'x') + std::string(42, ' ') + "x");
  EXPECT_EQ(f.line(2), "");
  EXPECT_EQ(f.line(19), "");
  // Hiding forgets nothing.
  EXPECT_EQ(f.ui.log.line(14).substr(0, 10), sjis("書込み完了"));
}

TEST(MessageLog, LongLinesAreCutBeforeADoubleByteCharacter) {
  MessageLog log;
  std::string text(39, 'a');
  log.msg_push(text + sjis("画") + "tail", 0xE1);
  EXPECT_EQ(log.line(14), text + " ");
  log.msg_push(std::string(45, 'b'), 0xE1);
  EXPECT_EQ(log.line(14), std::string(40, 'b'));
  log.msg_push(std::string("ab\0cd", 5), 0xE1);
  EXPECT_EQ(log.line(14), "ab" + std::string(38, ' '));
}

TEST(MessageLog, ResetBlanksEveryLine) {
  MessageLog log;
  log.msg_puts("one");
  log.msg_reset();
  for (int k = 0; k < 15; ++k) EXPECT_EQ(log.line(k), std::string(40, ' '));
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// Texts written for a line printer end in "\n": in the window the line
// ends there, with no 0Ah cell; a line end inside a text starts a new line.
TEST(MessageLog, LineEndsEndTheWindowLine) {
  test::UiFixture f;
  f.ui.log.msg_push("This rom type is not exist \n", 0x41);
  f.ui.log.msg_puts("one\ntwo");
  f.ui.log.msg_puts("\n");
  EXPECT_EQ(f.ui.log.line(11), "This rom type is not exist " + std::string(13, ' '));
  EXPECT_EQ(f.ui.log.line_attr(11), 0x41);
  EXPECT_EQ(f.ui.log.line(12).substr(0, 4), "one ");
  EXPECT_EQ(f.ui.log.line(13).substr(0, 4), "two ");
  EXPECT_EQ(f.ui.log.line(14), std::string(40, ' '));
  EXPECT_EQ(f.ui.log.line_attr(14), 0xE1);
  f.ui.log.msg_show(f.ui.scr);
  for (int r = 3; r <= 17; ++r)
    for (int c = 38; c < 78; ++c) EXPECT_NE(f.cell(c, r).code, 0x0A) << c << "," << r;
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// The program's own detail lines go on over further window lines: broken
// after a blank where one fits, else after 40 bytes, never inside a kanji.
TEST(MessageLog, WrappedLinesKeepTheirEnd) {
  test::UiFixture f;
  const std::string summary =
      "Summary: 32768 bytes to sink addresses 0-7fff, window 0-3fffffff, sum-16 c000";
  f.ui.log.msg_push_wrapped(summary, 0xE1);
  EXPECT_EQ(f.ui.log.line(13), "Summary: 32768 bytes to sink addresses  ");
  EXPECT_EQ(f.ui.log.line(14).substr(0, 38), "0-7fff, window 0-3fffffff, sum-16 c000");
  const std::string name = std::string(45, 'N') + ": " + sjis("ファイル");
  f.ui.log.msg_push_wrapped(name, 0x41);
  EXPECT_EQ(f.ui.log.line(13), std::string(40, 'N'));
  EXPECT_EQ(f.ui.log.line(14).substr(0, 15), "NNNNN: " + sjis("ファイル"));
  EXPECT_EQ(f.ui.log.line_attr(14), 0x41);
  // 39 bytes, then a kanji: the kanji starts the next line whole.
  f.ui.log.msg_push_wrapped(std::string(39, 'x') + sjis("表"), 0xE1);
  EXPECT_EQ(f.ui.log.line(13), std::string(39, 'x') + " ");
  EXPECT_EQ(f.ui.log.line(14).substr(0, 2), sjis("表"));
  // Short texts and line ends as msg_push has them.
  f.ui.log.msg_push_wrapped("short\n", 0xE1);
  EXPECT_EQ(f.ui.log.line(14).substr(0, 6), "short ");
  EXPECT_EQ(f.ui.log.line(13).substr(0, 2), sjis("表"));
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// Behind the window the log keeps the last 1024 lines; the arrows
// move one line, the page keys 15, never beyond the oldest or the newest.
TEST(MessageLog, ScrollBackOverTheLastThousandLines) {
  test::UiFixture f;
  MessageLog& log = f.ui.log;
  for (int i = 1; i <= 1100; ++i) log.msg_puts(strf("line %d", i));
  struct Step {
    int key;
    int back;
  };
  const Step steps[] = {{key_up, 1},        {key_up, 2},   {key_down, 1}, {key_page_up, 16},
                        {key_page_down, 1}, {key_down, 0}, {key_down, 0}, {key_page_down, 0}};
  for (const Step& s : steps) {
    EXPECT_TRUE(log.scroll_key(s.key));
    EXPECT_EQ(log.scrolled_back(), s.back) << s.key;
  }
  for (int key : {int{'A'}, key_return, key_home, key_esc})
    EXPECT_FALSE(log.scroll_key(key)) << key;
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(log.scroll_key(key_page_up));
  log.msg_show(f.ui.scr);
  // The oldest line shown is exactly the oldest of the 1024 kept (of the
  // 1100 pushed, line 1100 - 1024 + 1 = 77), with the window moved back by
  // all the kept lines but its own 15.
  const std::string top = f.text(38, 3, 40);
  ASSERT_EQ(top.rfind("line ", 0), 0u) << top;
  EXPECT_EQ(std::stoi(top.substr(5)), 1100 - MessageLog::kept_lines + 1);
  EXPECT_EQ(log.scrolled_back(), MessageLog::kept_lines - MessageLog::line_count);
  EXPECT_EQ(f.text(38, 17, 40), strf("line %d", std::stoi(top.substr(5)) + 14));
  // A new line, or hiding the window, brings back the newest lines.
  log.msg_puts("newest");
  EXPECT_EQ(log.scrolled_back(), 0);
  EXPECT_TRUE(log.scroll_key(key_up));
  log.msg_hide(f.ui.scr);
  log.msg_show(f.ui.scr);
  EXPECT_EQ(f.text(38, 17, 40), "newest");
  // Only lines that were written are scrolled to.
  MessageLog few;
  few.msg_puts("one");
  EXPECT_TRUE(few.scroll_key(key_up));
  EXPECT_EQ(few.scrolled_back(), 0);
}

}  // namespace
}  // namespace rw

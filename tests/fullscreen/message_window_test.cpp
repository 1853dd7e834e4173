// The message window of the whole program after an operation with many
// lines: the operation's own lines stay in the window, and the window
// scrolls back over the lines that left it, at the pause and on HOME/CLR.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace rw {
namespace {

using test::ScreenRun;
using test::ScreenWorkspace;

// The 15 lines of the window in wait k, blanks cut.
std::vector<std::string> window(const ScreenRun& r, std::size_t k) {
  std::vector<std::string> out;
  for (int row = 3; row <= 17; ++row) {
    std::string l = r.text(k, 38, row, 40);
    out.push_back(l.substr(0, l.find_last_not_of(' ') + 1));
  }
  return out;
}

int count_starting(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const std::string& l : lines) n += l.rfind(text, 0) == 0 ? 1 : 0;
  return n;
}

TEST(MessageWindow, AWriteWithAStuckCellKeepsItsLinesAndScrollsBack) {
  ScreenWorkspace ws;
  ::setenv("ROMW_SIM", "image=SOCKET.BIN,stuck=100:FF", 1);
  // An empty -L posts the eight lines of the mode list first. Write,
  // confirm; at the pause: up, page up, page down, then RETURN; in the menu
  // HOME/CLR, up, HOME/CLR; quit.
  const ScreenRun r =
      test::run_screen({"-R27C256", "-S3", "-Tpattern27256.hex", "-L", "-LA", "-X0", "-Y", "-Z0"},
                       "{enter}{enter}{up}{pgup}{pgdn}{enter}{home}{up}{home}{ctrl-c}");
  EXPECT_EQ(r.keys_left, 0u);
  const int pause = r.find(40, 22, "Command message {enter}");
  ASSERT_GE(pause, 0);
  const auto p = static_cast<std::size_t>(pause);

  // The Write's own lines all in the window; each transfer's summary is one line.
  const std::vector<std::string> shown = window(r, p);
  for (const char* own : {"Write command", "Maxad1b_wt = 7fff", "Can't writed",
                          "ad = 100 d0 = ff  d1 = ff", "All address verify", "Verify error(Rom)",
                          "  Read_f_ad = 100 data = 1d", "  Rom_adrs = 100 data = ff"})
    EXPECT_EQ(count_starting(shown, own), own == std::string("Maxad1b_wt = 7fff") ? 2 : 1) << own;
  EXPECT_EQ(count_starting(shown, "32768 bytes"), 2);
  EXPECT_EQ(shown[14].rfind("time", 0), 0u);
  // The verify pass's summary has a second line: what it read back.
  EXPECT_EQ(count_starting(shown, "part read: sum-16"), 1);
  EXPECT_EQ(shown[0], "Write command");  // the size line and the mode list are behind
  EXPECT_EQ(r.text(p, 37, 18, 42).find("newer"), std::string::npos);

  // Up: one line back, the pause goes on; the frame says what lies below.
  EXPECT_EQ(window(r, p + 1)[0], "Memory size = 00100000");
  EXPECT_EQ(window(r, p + 1)[1], "Write command");
  EXPECT_EQ(window(r, p + 1)[14], shown[13]);
  EXPECT_EQ(r.text(p + 1, 37, 18, 24), "╰─ 1 newer line below ──");
  EXPECT_EQ(r.attrs(p + 1, 37, 18, 42), std::string(42, 'g'));
  EXPECT_EQ(r.text(p + 1, 40, 22, 23), "Command message {enter}");
  // Page up stops at the oldest line; page down comes back to the newest.
  EXPECT_EQ(window(r, p + 2)[0], "a: 8bit mpu   8bit");
  EXPECT_EQ(window(r, p + 2)[8], "Memory size = 00100000");
  EXPECT_EQ(r.text(p + 2, 37, 18, 24), "╰─ 9 newer lines below ─");
  EXPECT_EQ(window(r, p + 3), shown);
  EXPECT_EQ(r.text(p + 3, 37, 18, 42).find("newer"), std::string::npos);
  // RETURN ended the pause: the menu; HOME/CLR shows the same 15 lines.
  EXPECT_EQ(r.text(p + 4, 40, 2, 15), "Exec mode input");
  EXPECT_EQ(window(r, p + 5), shown);
  EXPECT_EQ(window(r, p + 6)[0], "Memory size = 00100000");
  EXPECT_EQ(r.text(p + 7, 40, 2, 15), "Exec mode input");
}

// The program's own messages of more than 40 characters go on over the next
// window lines, broken between words; a file name in a detail line shows as
// on the panel, not as its UTF-8 bytes taken for Shift-JIS.
TEST(MessageWindow, LongOwnMessagesWrapAndFileNamesShowAsOnThePanel) {
  ScreenWorkspace ws;
  const ScreenRun own = test::run_screen({"-T" + std::string(90, 'N')}, "{home}{ctrl-c}");
  const std::vector<std::string> lines = window(own, 1);
  const std::vector<std::string> expected = {"File name too long (79 characters at", "most)",
                                             "Memory size = 00100000"};
  ASSERT_GE(lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()), expected);
  // The window's lines stand on rows 3 to 17: the message's second line keeps its colour.
  const int second = 3 + static_cast<int>(lines.size()) - 2;
  EXPECT_EQ(own.attrs(1, 38, second, 40), own.attrs(1, 38, second - 1, 40));

  ScreenWorkspace fresh;
  const ScreenRun r = test::run_screen(
      {"-R27C256", "-S3", "-Tデータ.hex", "-LA", "-X0", "-Y", "-Z0"}, "{enter}{enter}{ctrl-c}");
  const int pause = r.find(40, 22, "Command message {enter}");
  ASSERT_GE(pause, 0);
  EXPECT_EQ(r.text(static_cast<std::size_t>(pause), 14, 8, 10), "データ.hex");  // the panel
  const std::vector<std::string> shown = window(r, static_cast<std::size_t>(pause));
  EXPECT_EQ(count_starting(shown, "Read file open error"), 1);
  EXPECT_EQ(count_starting(shown, "データ.hex: No such file or directory"), 1);
}

// With the hex dump as write medium the window says where the dump went;
// standard output holds the dump alone.
TEST(MessageWindow, TheHexDumpSaysWhereItGoes) {
  ScreenWorkspace ws;
  const ScreenRun r = test::run_screen({"-R2716", "-MR", "-U9", "-LA", "-X0", "-Y", "-Z0"},
                                       "{enter}{enter}{ctrl-c}");
  const int pause = r.find(40, 22, "Command message {enter}");
  ASSERT_GE(pause, 0);
  const std::vector<std::string> shown = window(r, static_cast<std::size_t>(pause));
  const auto at = std::find(shown.begin(), shown.end(), "The hex dump goes to standard output: it");
  ASSERT_NE(at, shown.end());
  ASSERT_NE(at + 1, shown.end());
  EXPECT_EQ(at[1], "is shown on the shell after Quit");
  EXPECT_EQ(r.console.rfind("AD:     0  ", 0), 0u);
  EXPECT_EQ(r.console.find("hex dump"), std::string::npos);
  EXPECT_NE(r.console.find("\nAD:   7f0  "), std::string::npos);
}

}  // namespace
}  // namespace rw

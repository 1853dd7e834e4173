// romwriter on a real terminal (tmux), started from an interactive shell:
// the main screen as laid out, a menu move, HOME/CLR, a Write run, Ctrl-Z
// and fg, and after Quit the shell with its terminal settings unchanged.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "program_fixture.h"
#include "support/tmux_session.h"

namespace rw {
namespace {

std::vector<std::string> lines_of(const std::string& screen) {
  std::vector<std::string> out;
  std::istringstream in(screen);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The line of `screen` that contains `text` ("" when none does).
std::string line_with(const std::string& screen, const std::string& text) {
  for (const std::string& l : lines_of(screen))
    if (l.find(text) != std::string::npos) return l;
  return "";
}

TEST(MainScreenInTmux, LayoutKeysWriteSuspendAndTheTerminalGivenBack) {
  if (!test::TmuxSession::available())
    GTEST_SKIP() << "NOTICE: tmux is not installed (scripts/test installs it with apt-get): the "
                    "real-terminal test of romwriter does not run";
  test::ScreenWorkspace ws;
  const std::string program = std::string(ROMW_BINARY_DIR) + "/fullscreen/romwriter";
  test::TmuxSession tmux("cd " + ws.dir.string() +
                         " && env -i PATH=\"$PATH\" HOME=\"$HOME\" TERM=\"$TERM\" LANG=C.UTF-8 "
                         "PS1='sh$ ' bash --norc --noprofile -i");
  ASSERT_TRUE(tmux.wait_for("sh$")) << tmux.screen();
  // In a subshell: Ctrl-Z stops the whole job, not the program alone.
  tmux.text(
      "stty -g > before.txt; (ROMW_SIM=image=SOCKET.BIN " + program +
      " -R27C256 -S3 -Tpattern27256.hex -LA -X0 -Y8000 -Z0; echo status=$?); stty -g > after.txt");
  tmux.keys("Enter");

  // The main screen as laid out.
  ASSERT_TRUE(tmux.wait_for("Exec mode input")) << tmux.screen();
  std::vector<std::string> rows = lines_of(tmux.screen());
  ASSERT_GE(rows.size(), 21u);
  EXPECT_EQ(rows[0].rfind(" メニュー画面  {home} コマンド、メッセージ変更", 0), 0u) << rows[0];
  EXPECT_EQ(rows[1].rfind("╭──────────────────────────────────╮", 0), 0u) << rows[1];
  EXPECT_EQ(rows[2], "│ ＲＯＭ名                  27C256 │  ╭─Exec mode input               ─╮");
  EXPECT_EQ(rows[3], "│ ＲＯＭカテゴリー           27256 │  │ Write rom                      │");
  EXPECT_EQ(rows[8], "│ ファイル名  pattern27256.hex     │  │ Copy file to file              │");
  EXPECT_EQ(rows[14], "│ Top address                  0   │  │ Parameter change               │");
  EXPECT_EQ(rows[15], "│ Total address number      8000   │  │ Quit                           │");
  EXPECT_EQ(rows[20].rfind("╰──────────────────────────────────╯", 0), 0u) << rows[20];

  // A menu move: the highlight (yellow, underlined) goes from "Write rom" to "Read rom".
  const std::string read_before = line_with(tmux.screen(true), "Read rom");
  tmux.keys("Down");
  ASSERT_TRUE(tmux.wait_for("Read rom")) << tmux.screen();
  for (int i = 0; i < 40 && line_with(tmux.screen(true), "Read rom") == read_before; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_NE(line_with(tmux.screen(true), "Read rom"), read_before);

  // HOME/CLR shows the message window, HOME/CLR again the menu, highlight on "Write rom".
  tmux.keys("Home");
  ASSERT_TRUE(tmux.wait_for("メッセージ画面")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("Memory size = 00100000"), std::string::npos) << tmux.screen();
  EXPECT_EQ(tmux.screen().find("Exec mode input"), std::string::npos);
  tmux.keys("Home");
  ASSERT_TRUE(tmux.wait_for("Exec mode input")) << tmux.screen();
  for (int i = 0; i < 40 && line_with(tmux.screen(true), "Read rom") != read_before; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(line_with(tmux.screen(true), "Read rom"), read_before);

  // A Write run: confirmation, the write and its verify pass, the pause.
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.wait_for("Write command ok? {enter}")) << tmux.screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.wait_for("Command message {enter}")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("All address verify"), std::string::npos) << tmux.screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.wait_for("Exec mode input")) << tmux.screen();

  // Ctrl-Z: the shell with its own settings; fg: the screen whole again.
  tmux.keys("C-z");
  ASSERT_TRUE(tmux.wait_for("Stopped")) << tmux.screen();
  tmux.text("stty -g > during.txt; fg");
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.wait_for("Exec mode input")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_for("ＲＯＭカテゴリー")) << tmux.screen();
  rows = lines_of(tmux.screen());
  ASSERT_GE(rows.size(), 21u);
  EXPECT_EQ(rows[2], "│ ＲＯＭ名                  27C256 │  ╭─Exec mode input               ─╮");
  EXPECT_EQ(rows[15], "│ Total address number      8000   │  │ Quit                           │");
  EXPECT_EQ(tmux.screen().find("Stopped"), std::string::npos) << tmux.screen();

  // Quit (Ctrl-C in the menu): the shell prompt, the settings as before.
  tmux.keys("C-c");
  ASSERT_TRUE(tmux.wait_for("status=0")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_for("sh$")) << tmux.screen();
  for (int i = 0; i < 40 && ws.read("after.txt").empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(ws.read("before.txt").empty());
  EXPECT_EQ(ws.read("after.txt"), ws.read("before.txt"));
  EXPECT_EQ(ws.read("during.txt"), ws.read("before.txt"));
  EXPECT_EQ(ws.read("SOCKET.BIN").size(), 0x8000u);
}

// Ctrl-Z while a help page waits for RETURN: "fg" shows that page again,
// and RETURN goes on with the next.
TEST(MainScreenInTmux, SuspendedHelpPageComesBackWithFg) {
  if (!test::TmuxSession::available())
    GTEST_SKIP() << "NOTICE: tmux is not installed (scripts/test installs it with apt-get): the "
                    "real-terminal test of romwriter does not run";
  test::ScreenWorkspace ws;
  const std::string program = std::string(ROMW_BINARY_DIR) + "/fullscreen/romwriter";
  test::TmuxSession tmux("cd " + ws.dir.string() +
                         " && env -i PATH=\"$PATH\" HOME=\"$HOME\" TERM=\"$TERM\" LANG=C.UTF-8 "
                         "PS1='sh$ ' bash --norc --noprofile -i");
  ASSERT_TRUE(tmux.wait_for("sh$")) << tmux.screen();
  tmux.text("(ROMW_SIM=image=SOCKET.BIN " + program + " -H; echo status=$?)");
  tmux.keys("Enter");
  for (const char* page : {"FS: Full screen editer (rom, mem)", "-V<write file name>"}) {
    ASSERT_TRUE(tmux.wait_for(page)) << tmux.screen();
    tmux.keys("C-z");
    ASSERT_TRUE(tmux.wait_for("Stopped")) << tmux.screen();
    tmux.keys("C-l");
    tmux.text("fg");
    tmux.keys("Enter");
    ASSERT_TRUE(tmux.wait_for(page)) << tmux.screen();
    EXPECT_EQ(tmux.screen().find("Stopped"), std::string::npos) << tmux.screen();
    EXPECT_EQ(
        lines_of(tmux.screen()).at(0).rfind(page[0] == 'F' ? "-m<exec mode>" : "**** option", 0),
        0u)
        << tmux.screen();
    tmux.keys("Enter");
  }
  ASSERT_TRUE(tmux.wait_for("Exec mode input")) << tmux.screen();
  tmux.keys("C-c");
  ASSERT_TRUE(tmux.wait_for("status=0")) << tmux.screen();
}

// The other ways out: SIGTERM and SIGHUP at the menu leave as "Q" does
// (status 0, the job saved); a fatal configuration error ends with status 1.
// What the program printed and the screen covered (that error's message, an
// argument it could not use) stands on the shell's screen afterwards.
TEST(MainScreenInTmux, SignalsAndAFatalErrorGiveTheTerminalBack) {
  if (!test::TmuxSession::available())
    GTEST_SKIP() << "NOTICE: tmux is not installed (scripts/test installs it with apt-get): the "
                    "real-terminal test of romwriter does not run";
  struct Case {
    const char* what;
    const char* args;
    int signal;  // 0: none; -1: Ctrl-C in the menu
    bool remove_vc_cfg;
    const char* status;
    const char* shown;  // on the shell's screen afterwards
  };
  const Case cases[] = {
      {"SIGTERM", "-X1234", SIGTERM, false, "status=0", "status=0"},
      {"SIGHUP", "-X1234", SIGHUP, false, "status=0", "status=0"},
      {"no VC.CFG", "-X1234", 0, true, "status=1", "VCコンフィグファイルがオープン出来ません。"},
      // Printed before the first frame covered it: shown again at the end.
      {"an argument that is no option", "-X1234 X", -1, false, "status=0", "Option missing"},
  };
  const std::string program = std::string(ROMW_BINARY_DIR) + "/fullscreen/romwriter";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScreenWorkspace ws;
    if (c.remove_vc_cfg) std::filesystem::remove(ws.dir / "VC.CFG");
    test::TmuxSession tmux("cd " + ws.dir.string() +
                           " && env -i PATH=\"$PATH\" HOME=\"$HOME\" TERM=\"$TERM\" "
                           "LANG=C.UTF-8 PS1='sh$ ' bash --norc --noprofile -i");
    ASSERT_TRUE(tmux.wait_for("sh$")) << tmux.screen();
    tmux.text("stty -g > before.txt; sh -c 'echo $$ > pid.txt; exec " + program + " " + c.args +
              "'; echo status=$?; stty -g > after.txt");
    tmux.keys("Enter");
    if (c.signal != 0) {
      ASSERT_TRUE(tmux.wait_for("Exec mode input")) << tmux.screen();
      if (c.signal > 0) {
        const pid_t pid = static_cast<pid_t>(std::stol(ws.read("pid.txt")));
        ASSERT_EQ(::kill(pid, c.signal), 0);
      } else {
        tmux.keys("C-c");
      }
    }
    ASSERT_TRUE(tmux.wait_for(c.status)) << tmux.screen();
    EXPECT_NE(tmux.screen().find(c.shown), std::string::npos) << tmux.screen();
    for (int i = 0; i < 40 && ws.read("after.txt").empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(ws.read("before.txt").empty());
    EXPECT_EQ(ws.read("after.txt"), ws.read("before.txt"));
    if (!c.remove_vc_cfg) {
      EXPECT_EQ(ws.read("ROM.CFG").substr(66 * 6 + 6, 8), "00001234");
    }
  }
}

// Text the program writes to the terminal outside the screen (the help
// pages of -H) and a terminal resized below 80 x 25 and back: the next frame
// shows the screen whole again.
TEST(MainScreenInTmux, HelpPagesAndAResizeAreRepairedByTheNextFrame) {
  if (!test::TmuxSession::available())
    GTEST_SKIP() << "NOTICE: tmux is not installed (scripts/test installs it with apt-get): the "
                    "real-terminal test of romwriter does not run";
  test::ScreenWorkspace ws;
  const std::string program = std::string(ROMW_BINARY_DIR) + "/fullscreen/romwriter";
  test::TmuxSession tmux("cd " + ws.dir.string() + " && " + program + " -H; sleep 30");
  ASSERT_TRUE(tmux.wait_for("---- hit return key ----")) << tmux.screen();
  EXPECT_NE(tmux.screen().find("-m<exec mode>"), std::string::npos) << tmux.screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.wait_for("-V<write file name>")) << tmux.screen();
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.wait_for("Exec mode input")) << tmux.screen();
  ASSERT_TRUE(tmux.wait_for("Quit")) << tmux.screen();
  std::string screen = tmux.screen();
  for (const char* gone :
       {"-m<exec mode>", "-V<write file name>", "-Q<guit(1 exec)>", "hit return"})
    EXPECT_EQ(screen.find(gone), std::string::npos) << gone << "\n" << screen;
  const std::vector<std::string> whole = lines_of(screen);
  ASSERT_GE(whole.size(), 21u);

  tmux.resize(70, 20);
  ASSERT_TRUE(tmux.wait_for("at least 80 x 25")) << tmux.screen();
  tmux.resize(80, 25);
  ASSERT_TRUE(tmux.wait_for("Exec mode input")) << tmux.screen();
  for (int i = 0; i < 40 && lines_of(tmux.screen()) != whole; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(lines_of(tmux.screen()), whole) << tmux.screen();
}

}  // namespace
}  // namespace rw

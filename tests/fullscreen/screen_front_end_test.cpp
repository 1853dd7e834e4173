// The front end of romwriter on its own: the exec-mode menu's commands,
// the two message tones, the message window shown at once.
#include "fullscreen/screen_front_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"
#include "fullscreen/main_screen.h"
#include "platform/terminal/screen_dump.h"
#include "support/ui_fixture.h"

namespace rw {
namespace {

struct FrontEndFixture : test::UiFixture {
  Context cx{Program::romwriter};
  ScreenFrontEnd fe{cx, ui};
  FrontEndFixture() { cx.fe = &fe; }
};

TEST(ScreenFrontEnd, EachMenuItemSetsItsCommand) {
  const char* modes[13] = {"W", "R", "E", "RE", "V", "C", "WR", "RR", "ME", "FS", "RD", "PC", "Q"};
  const char* texts[13] = {"Write rom",
                           "Read rom",
                           "Erase check",
                           "Erase rom",
                           "Verify",
                           "Copy file to file",
                           "Write 1 address to rom",
                           "Read 1 address from rom",
                           "Memory erase(ffh)",
                           "Full screen editor (rom, mem)",
                           "Rom define",
                           "Parameter change",
                           "Quit"};
  for (int n = 0; n < 13; ++n) {
    FrontEndFixture f;
    std::string keys;
    for (int i = 0; i < n; ++i) keys += "{down}";
    f.type(keys + "{enter}");
    EXPECT_EQ(f.fe.ask_command(), 0);
    EXPECT_EQ(f.cx.job.exec_mode, modes[n]) << n;
    // The menu is closed again; the item stood on row 3 + n.
    EXPECT_EQ(f.text(40, 3 + n, 30), "") << n;
  }
  FrontEndFixture f;
  f.type("{esc}");
  f.keys.exhausted_status = 7;
  try {
    f.fe.ask_command();
  } catch (const ProgramExit&) {
  }
  for (int n = 0; n < 13; ++n) EXPECT_EQ(f.text(40, 3 + n, 30), texts[n]) << n;
}

// A command given on the command line: the main screen is drawn, the menu
// does not open and the command stands.
TEST(ScreenFrontEnd, GivenCommandOnlyDrawsTheMainScreen) {
  FrontEndFixture f;
  f.cx.job.exec_mode = "V";
  f.cx.job.given.mode = 1;
  f.fe.fe_main_screen();
  EXPECT_EQ(f.cx.job.exec_mode, "V");
  EXPECT_EQ(f.keys.waits(), 0u);
  EXPECT_EQ(f.text(2, 14, 11), "Top address");
  EXPECT_EQ(f.text(38, 2, 20), "");
}

TEST(ScreenFrontEnd, MessagesInTwoTonesShownAtOnceByShow) {
  FrontEndFixture f;
  int presented = 0;
  std::string seen;
  f.ui.present_hook = [&] {
    ++presented;
    seen = screen_text(f.ui.scr.vram(), 38, 17, 40);
  };
  f.fe.fe_msg("normal line", Tone::normal);
  f.fe.fe_msg("alert line", Tone::alert);
  EXPECT_EQ(presented, 0);
  EXPECT_EQ(f.text(38, 17, 40), "");  // nothing is drawn by fe_msg
  f.fe.fe_show();
  EXPECT_EQ(presented, 1);
  EXPECT_EQ(seen, "alert line");
  EXPECT_EQ(f.attrs(16, 38, 11), std::string(11, '.'));
  EXPECT_EQ(f.attrs(17, 38, 10), std::string(10, 'r'));
  // The pause shows the window, waits, and hides it again.
  f.type("x");
  f.fe.fe_pause();
  EXPECT_EQ(f.keys.remaining(), 0u);
  EXPECT_EQ(f.text(37, 17, 42), "");
  EXPECT_EQ(f.text(40, 22, 30), "");
}

// An operation follows the answer without a key wait, so the display must
// lose the prompt before it starts, not at the pause after a long run.
TEST(ScreenFrontEnd, AnsweredConfirmationLeavesTheDisplayAtOnce) {
  for (const char* answer : {"{enter}", "n"}) {
    FrontEndFixture f;
    std::vector<std::string> seen;
    f.ui.present_hook = [&] { seen.push_back(screen_text(f.ui.scr.vram(), 40, 22, 30)); };
    f.type(answer);
    EXPECT_EQ(f.fe.fe_confirm("Write command ok? {enter}"), std::string_view(answer) == "{enter}");
    EXPECT_EQ(seen, std::vector<std::string>{""}) << answer;
  }
}

}  // namespace
}  // namespace rw

// Keys the operator types while an operation runs, in the whole program:
// they never answer the pause or a confirmation that follows, and Ctrl-C or
// ESC among them stops the operation as a signal does. Keys between
// "[typed]" and "[/typed]" are typed during the operation (see add_script).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/services/interrupt.h"
#include "program_fixture.h"

namespace rw {
namespace {

using test::run_screen;
using test::ScreenRun;
using test::ScreenWorkspace;

// A Write of pattern27256.hex into the 27C256, asked from the main screen.
const std::vector<std::string> kWriteJob = {"-R27C256", "-S3", "-Tpattern27256.hex", "-LA", "-X0",
                                            "-Y100",    "-Z0"};

// The message window's lines at the end of the run, blanks cut.
std::vector<std::string> window_lines(const ScreenUi& ui) {
  std::vector<std::string> out;
  for (int k = 0; k < MessageLog::line_count; ++k) {
    std::string l(ui.log.line(k));
    l = l.substr(0, l.find_last_not_of(' ') + 1);
    if (!l.empty()) out.push_back(l);
  }
  return out;
}

bool holds(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines)
    if (l.starts_with(text)) return true;
  return false;
}

// Down Down Down Enter typed during the Write: without the dropping, Down
// answers the pause and the rest runs Erase check from the menu.
TEST(TypedKeys, KeysTypedDuringAWriteDoNotAnswerItsPause) {
  ScreenWorkspace ws;
  const ScreenRun run = run_screen(
      kWriteJob, "{enter}{enter}[typed]{down}{down}{down}{enter}[/typed]{enter}{ctrl-c}");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.keys_left, 0u);
  const int pause = run.find(40, 22, "Command message {enter}");
  ASSERT_GE(pause, 0);
  // The pause is answered by the Enter after the typed keys; the menu then
  // stands where it was, and no Erase check was asked.
  EXPECT_EQ(run.count(40, 22, "Command message {enter}"), 1);
  EXPECT_EQ(run.find(40, 23, "Erase check ok?"), -1);
  EXPECT_EQ(static_cast<std::size_t>(pause) + 2, run.waits.size());
  EXPECT_EQ(ws.read("SOCKET.BIN").substr(0, 4), std::string("\x00\x01\x02\x03", 4));
}

// A key typed before a confirmation appeared never answers it: the Enter
// typed ahead is dropped, the "x" pressed afterwards refuses the Write.
TEST(TypedKeys, AConfirmationIsAnsweredOnlyByAKeyPressedAfterItAppeared) {
  ScreenWorkspace ws;
  const ScreenRun run = run_screen(kWriteJob, "{enter}[typed]{enter}[/typed]x{enter}{ctrl-c}");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.keys_left, 0u);
  EXPECT_GE(run.find(40, 22, "Write command ok? {enter}"), 0);
  EXPECT_TRUE(ws.read("SOCKET.BIN").empty());  // never programmed
}

// Ctrl-C or ESC typed during the Write stops it at the next address, as
// SIGINT does: the board goes off, "Interrupted", what was written stays.
// Then the window pauses as after every operation and the menu comes back;
// only the Ctrl-C there ends the program (the job saved).
TEST(TypedKeys, CtrlCOrEscTypedDuringAWriteStopsItAndTheMenuComesBack) {
  for (const char* stop : {"{ctrl-c}", "{esc}"}) {
    SCOPED_TRACE(stop);
    ScreenWorkspace ws;
    std::vector<std::string> lines;
    bool interrupted_at_end = true;
    std::vector<uint8_t> power;  // the power latch at each wait
    const ScreenRun run = run_screen(
        kWriteJob, std::string("{enter}{enter}[typed]") + stop + "[/typed]{enter}{ctrl-c}",
        [](Context&) {},
        [&](Context& cx, ScreenUi& ui) {
          lines = window_lines(ui);
          interrupted_at_end = interrupted(cx);
        },
        [&](Context& cx, std::size_t) { power.push_back(cx.board.power); });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.keys_left, 0u);  // the menu read the Ctrl-C that ends the program
    EXPECT_FALSE(interrupted_at_end) << "the typed stop is spent once the operation reported";
    EXPECT_TRUE(holds(lines, "Interrupted")) << testing::PrintToString(lines);
    EXPECT_TRUE(holds(lines, "Write stopped")) << testing::PrintToString(lines);
    EXPECT_FALSE(holds(lines, "All address verify")) << testing::PrintToString(lines);
    const int pause = run.find(40, 22, "Command message {enter}");
    ASSERT_GE(pause, 0);
    EXPECT_EQ(power.at(static_cast<std::size_t>(pause)), 0) << "the board is off at the pause";
    // After the pause: the exec-mode menu once more, its last wait.
    ASSERT_EQ(static_cast<std::size_t>(pause) + 2, run.waits.size());
    EXPECT_EQ(run.text(static_cast<std::size_t>(pause) + 1, 40, 3, 30),
              "Write rom                     ");
    // Stopped at the first address: nothing of the window was programmed.
    const std::string part = ws.read("SOCKET.BIN");
    EXPECT_EQ(part.find_first_not_of('\xFF'), std::string::npos);
    // Left as Quit does: the job values saved into ROM.CFG.
    EXPECT_EQ(ws.read("ROM.CFG").substr(66 * 6 + 15, 8), "00000100");  // total
  }
}

// An ESC typed once the operation has ended (after its pause) is a key of
// the menu, no request to stop: the program goes on until Ctrl-C in the menu.
TEST(TypedKeys, EscTypedAfterThePauseIsNoRequestToStop) {
  ScreenWorkspace ws;
  bool interrupted_at_end = true;
  const ScreenRun run = run_screen(
      kWriteJob, "{enter}{enter}{enter}[typed]{esc}[/typed]{ctrl-c}", [](Context&) {},
      [&](Context& cx, ScreenUi&) { interrupted_at_end = interrupted(cx); });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.keys_left, 0u);  // the menu read the ESC and the Ctrl-C
  EXPECT_FALSE(interrupted_at_end);
}

}  // namespace
}  // namespace rw

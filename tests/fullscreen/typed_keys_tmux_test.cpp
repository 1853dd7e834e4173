// Keys on a real terminal (tmux) while romwriter is busy or cannot show its
// screen: keys typed during a Write do not answer its pause, Ctrl-C or ESC
// typed during it stops it and the menu comes back, and keys typed while the terminal
// is too small are held back until the screen is shown again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "support/temp_dir.h"
#include "support/tmux_session.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// romwriter with a Write of 40h bytes of pattern27256.hex into a 2716 filled
// in; `sim` the simulated board's settings besides its image file PART.BIN.
struct BusyInTmux : ::testing::Test {
  test::TempDir dir{{.enter = false, .examples = true}};
  std::unique_ptr<test::TmuxSession> tmux;

  void start(const std::string& sim) {
    if (!test::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    const std::string program = std::string(ROMW_BINARY_DIR) + "/fullscreen/romwriter";
    tmux = std::make_unique<test::TmuxSession>(
        "cd " + dir.path().string() + " && ROMW_SIM='image=PART.BIN " + sim + "' " + program +
        " -R2716 -S3 -Tpattern27256.hex -LA -X0 -Y40 -Z0; echo status=$?; sleep 30");
    ASSERT_TRUE(tmux->wait_for("Exec mode input")) << tmux->screen();
  }
  // Write rom, confirmed: returns once the question is gone (the Write runs).
  void start_write() {
    tmux->keys("Enter");
    ASSERT_TRUE(tmux->wait_for("Write command ok? {enter}")) << tmux->screen();
    tmux->keys("Enter");
    for (int i = 0; i < 80 && tmux->screen().find("Write command ok?") != std::string::npos; ++i)
      pause_ms(25);
    ASSERT_EQ(tmux->screen().find("Write command ok?"), std::string::npos) << tmux->screen();
  }
  std::string part() const { return read_file(dir.path() / "PART.BIN"); }
  // The total address number of the job saved in ROM.CFG.
  std::string saved_total() const {
    return read_file(dir.path() / "ROM.CFG").substr(66 * 6 + 15, 8);
  }
};

// A Write of 40h bytes takes about 3 s on the simulated board in real time
// (a 50 ms pulse per byte).
TEST_F(BusyInTmux, KeysTypedDuringAWriteDoNotAnswerItsPause) {
  start("realtime=1");
  start_write();
  tmux->keys("Down Down Down Enter");
  ASSERT_TRUE(tmux->wait_for("Command message {enter}", 15)) << tmux->screen();
  pause_ms(300);  // the pause stays: no typed key answered it
  EXPECT_NE(tmux->screen().find("Command message {enter}"), std::string::npos) << tmux->screen();
  tmux->keys("Enter");
  ASSERT_TRUE(tmux->wait_for("Exec mode input")) << tmux->screen();
  pause_ms(300);
  EXPECT_EQ(tmux->screen().find("Erase check ok?"), std::string::npos) << tmux->screen();
  tmux->keys("C-c");
  ASSERT_TRUE(tmux->wait_for("status=0")) << tmux->screen();
  const std::string p = part();
  ASSERT_EQ(p.size(), 0x800u);
  for (int a = 0; a < 0x40; ++a) EXPECT_EQ(static_cast<uint8_t>(p[static_cast<std::size_t>(a)]), a);
}

// Ctrl-C or ESC typed a moment into the Write: it stops between two
// addresses and the part keeps what was programmed. The window then shows
// "Interrupted" and the result line, and pauses; the menu comes back, and
// only Quit ends the program (status 0, the job saved).
TEST_F(BusyInTmux, CtrlCOrEscTypedDuringAWriteStopsItAndTheMenuComesBack) {
  for (const char* key : {"C-c", "Escape"}) {
    SCOPED_TRACE(key);
    fs::remove(dir.path() / "PART.BIN");
    start("realtime=1");
    if (HasFatalFailure() || IsSkipped()) return;
    start_write();
    pause_ms(1200);
    tmux->keys(key);
    ASSERT_TRUE(tmux->wait_for("Command message {enter}", 3)) << tmux->screen();
    std::string screen = tmux->screen();
    EXPECT_NE(screen.find("Interrupted"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Result: Write"), std::string::npos) << screen;
    EXPECT_NE(screen.find("FAILED: interrupted"), std::string::npos) << screen;
    pause_ms(300);  // the pause waits for its key; the program goes on
    screen = tmux->screen();
    EXPECT_NE(screen.find("Command message {enter}"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("status="), std::string::npos) << screen;
    const std::string p = part();
    if (!p.empty()) {
      ASSERT_EQ(p.size(), 0x800u);
      EXPECT_EQ(static_cast<uint8_t>(p[0x3F]), 0xFF) << "the Write ran to its end";
    }
    tmux->keys("Enter");
    ASSERT_TRUE(tmux->wait_for("Exec mode input")) << tmux->screen();
    tmux->keys("C-c");  // Quit
    ASSERT_TRUE(tmux->wait_for("status=0", 3)) << tmux->screen();
    EXPECT_EQ(saved_total(), "00000040");
    tmux.reset();
  }
}

// The terminal shrunk at "Write command ok?": an Enter typed while the note
// is shown is not acted on; once the terminal is large enough the screen is
// drawn again and the Enter is read.
TEST_F(BusyInTmux, KeysWaitWhileTheTerminalIsTooSmall) {
  start("");
  tmux->keys("Enter");
  ASSERT_TRUE(tmux->wait_for("Write command ok? {enter}")) << tmux->screen();
  tmux->resize(70, 20);
  ASSERT_TRUE(tmux->wait_for("at least 80 x 25")) << tmux->screen();
  tmux->keys("Enter");
  pause_ms(600);
  EXPECT_TRUE(part().empty()) << "programmed while the screen was not shown";
  EXPECT_NE(tmux->screen().find("at least 80 x 25"), std::string::npos) << tmux->screen();
  tmux->resize(80, 25);
  ASSERT_TRUE(tmux->wait_for("Command message {enter}")) << tmux->screen();
  EXPECT_EQ(part().substr(0, 4), std::string("\x00\x01\x02\x03", 4));
  tmux->keys("Enter");
  ASSERT_TRUE(tmux->wait_for("Exec mode input")) << tmux->screen();
  tmux->keys("C-c");
  ASSERT_TRUE(tmux->wait_for("status=0")) << tmux->screen();
}

// Ctrl-C while the note is shown ends the program as Quit does.
TEST_F(BusyInTmux, CtrlCWhileTheTerminalIsTooSmallQuits) {
  start("");
  tmux->keys("Enter");
  ASSERT_TRUE(tmux->wait_for("Write command ok? {enter}")) << tmux->screen();
  tmux->resize(70, 20);
  ASSERT_TRUE(tmux->wait_for("at least 80 x 25")) << tmux->screen();
  tmux->keys("C-c");
  ASSERT_TRUE(tmux->wait_for("status=0")) << tmux->screen();
  EXPECT_TRUE(part().empty());
  EXPECT_EQ(saved_total(), "00000040");
}

}  // namespace
}  // namespace rw

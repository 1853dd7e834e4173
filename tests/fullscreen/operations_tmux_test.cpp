// romwriter on a real terminal (tmux): a Write and a Read with every question
// answered on its screen, and a browser text on standard output that the
// next frame repairs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

struct InTmux : ::testing::Test {
  test::TempDir dir{{.enter = false, .examples = true}};
  std::unique_ptr<test::TmuxSession> tmux;

  void SetUp() override {
    if (!test::TmuxSession::available())
      GTEST_SKIP() << "tmux is not installed: the terminal test does not run";
    const std::string program = std::string(ROMW_BINARY_DIR) + "/fullscreen/romwriter";
    tmux = std::make_unique<test::TmuxSession>(
        "cd " + dir.path().string() + " && ROMW_SIM=image=PART.BIN " + program + "; sleep 30");
    ASSERT_TRUE(tmux->wait_for("Exec mode input")) << tmux->screen();
  }
  // Waits for `text`, then sends the keys.
  void answer(const std::string& text, const std::string& keys, const std::string& literal = "") {
    ASSERT_TRUE(tmux->wait_for(text)) << text << "\n" << tmux->screen();
    if (!literal.empty()) tmux->text(literal);
    if (!keys.empty()) tmux->keys(keys);
  }
  // Alignment A, top 0, all addresses, offset 0.
  void window() {
    answer("Almnt", "Enter", "A");
    // Blanks of a field's title are drawn as rules.
    answer("Top─address─(file,rom,mem)", "Enter");
    answer("Total─address─number", "Enter");
    answer("Write─or─verify─offset", "Enter");
  }
};

TEST_F(InTmux, WriteThenReadEveryQuestionOnScreen) {
  answer("Exec mode input", "Enter");            // Write rom
  answer("リード媒体", "Down Down Down Enter");  // Intel hex
  answer("ファイルネーム入力", "Enter", "pattern27256.hex");
  answer("ROM 選択", "Escape");  // the current device, 27C256
  window();
  answer("Write command ok?", "Enter");
  ASSERT_TRUE(tmux->wait_for("All address verify")) << tmux->screen();
  answer("Command message", "Enter");

  answer("Exec mode input", "Down Enter");  // Read rom
  answer("ROM 選択", "Escape");
  answer("ライト媒体", "Enter");  // Binary
  answer("ライトファイル", "Enter", "OUT.BIN");
  window();
  answer("Read command ok?", "Enter");
  answer("Command message", "Enter");
  answer("Exec mode input", "C-c");
  for (int i = 0; i < 100 && !fs::exists(dir.path() / "OUT.BIN"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::string part = read_file(dir.path() / "PART.BIN");
  ASSERT_EQ(part.size(), 0x8000u);
  EXPECT_EQ(part.substr(0, 4), std::string("\x00\x01\x02\x03", 4));
  EXPECT_EQ(read_file(dir.path() / "OUT.BIN"), part);
}

// Choosing a FIFO writes "dir entry error" on standard output, over the
// screen; the name field that follows is drawn whole again.
TEST_F(InTmux, BrowserTextOnStandardOutputIsRepairedByTheNextFrame) {
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0644), 0);
  answer("Exec mode input", "Enter");
  answer("リード媒体", "Enter");            // Binary
  answer("ファイルネーム入力", "Enter");    // list the directory
  answer("ファイラー", "Down Down Enter");  // ".", "..", then "fifo"
  ASSERT_TRUE(tmux->wait_for("ファイルネーム入力")) << tmux->screen();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string screen = tmux->screen();
  EXPECT_EQ(screen.find("dir entry error"), std::string::npos) << screen;
  EXPECT_NE(screen.find("メニュー画面"), std::string::npos) << screen;  // the title bar
  EXPECT_EQ(screen.find("ファイラー"), std::string::npos) << screen;    // the listing is gone
  // The program goes on: ESC leaves the name field, the rest of the Write
  // is cancelled in the device chooser.
  tmux->keys("Escape");
  answer("ROM 選択", "C-c");
  answer("Command message", "Enter");
  answer("Exec mode input", "C-c");
}

// The device chooser opens on the current device (27C256 in the example
// catalogue, whose first displayed entry is a 2716): one RETURN keeps it,
// in either language.
TEST(ChooserInTmux, ReturnKeepsTheCurrentDevice) {
  if (!test::TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  const std::string program = std::string(ROMW_BINARY_DIR) + "/fullscreen/romwriter";
  struct Case {
    const char* lang;
    const char* read_medium;
    const char* name_input;
    const char* chooser;
  };
  for (const Case& c : {Case{"ja", "リード媒体", "ファイルネーム入力", "ROM 選択"},
                        Case{"en", "Read medium", "Enter-filename", "ROM pick"}}) {
    SCOPED_TRACE(c.lang);
    test::TempDir dir{{.enter = false, .examples = true}};
    ASSERT_EQ(read_file(dir.path() / "ROM.CFG").substr(11 * 66, 6), "27C256");
    {
      test::TmuxSession tmux("cd " + dir.path().string() +
                             " && ROMW_SIM=image=PART.BIN ROMW_LANG=" + c.lang + " " + program +
                             "; echo status=$?; sleep 30");
      ASSERT_TRUE(tmux.wait_for("Exec mode input")) << tmux.screen();
      tmux.keys("Enter");  // Write rom
      ASSERT_TRUE(tmux.wait_for(c.read_medium)) << tmux.screen();
      tmux.keys("Enter");  // Binary
      ASSERT_TRUE(tmux.wait_for(c.name_input)) << tmux.screen();
      // Typed once the field is open: keys typed before it are dropped.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      tmux.text("pattern27256.hex");
      tmux.keys("Enter");
      ASSERT_TRUE(tmux.wait_for(c.chooser)) << tmux.screen();
      tmux.keys("Enter");
      ASSERT_TRUE(tmux.wait_for("Almnt")) << tmux.screen();
      // The panel's ROM name row (the third line): still the 27C256.
      const std::string screen = tmux.screen();
      std::size_t from = 0;
      for (int line = 0; line < 2 && from != std::string::npos; ++line)
        from = screen.find('\n', from) + 1;
      const std::string panel_row = screen.substr(from, screen.find('\n', from) - from);
      EXPECT_NE(panel_row.find("27C256"), std::string::npos) << screen;
      tmux.keys("C-c");  // the Write is left at the alignment
      ASSERT_TRUE(tmux.wait_for("Command message")) << tmux.screen();
      tmux.keys("Enter");
      ASSERT_TRUE(tmux.wait_for("Exec mode input")) << tmux.screen();
      tmux.keys("C-c");
      ASSERT_TRUE(tmux.wait_for("status=0")) << tmux.screen();
    }
    EXPECT_EQ(read_file(dir.path() / "ROM.CFG").substr(11 * 66, 6), "27C256");
  }
}

}  // namespace
}  // namespace rw

// The hex editor in romwriter on a real terminal (tmux): a byte typed into
// the part is what "Read 1 address from rom" reads afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/config_fixture.h"
#include "support/tmux_session.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

TEST(HexEditorInTmux, TypedByteIsReadBackByRead1Address) {
  if (!test::TmuxSession::available())
    GTEST_SKIP() << "tmux is not installed: the terminal test does not run";
  test::TempWorkDir dir;
  fs::copy(fs::path(ROMW_SOURCE_DIR) / "examples" / "VC.CFG", "VC.CFG");
  // The device question is locked (line 4), so neither command asks it.
  std::string cfg = test::read_file(fs::path(ROMW_SOURCE_DIR) / "examples" / "ROM.CFG");
  cfg.replace(4 * 66, 8, "10000000");
  test::write_file("ROM.CFG", cfg);
  const std::string program = std::string(ROMW_BINARY_DIR) + "/fullscreen/romwriter";
  test::TmuxSession tmux("cd " + dir.path().string() + " && ROMW_SIM=image=PART.BIN " + program +
                         "; sleep 30");
  ASSERT_TRUE(tmux.wait_for("Exec mode input")) << tmux.screen();
  tmux.keys("Down Down Down Down Down Down Down Down Down Enter");  // Full screen editor
  ASSERT_TRUE(tmux.wait_for(" Memory ")) << tmux.screen();
  tmux.keys("Enter");  // the part
  ASSERT_TRUE(tmux.wait_for("│00000020│FF FF")) << tmux.screen();
  tmux.keys("Up Up");
  tmux.text("5a");
  tmux.keys("Enter");
  ASSERT_TRUE(tmux.wait_for("│00000000│5A FF FF")) << tmux.screen();
  tmux.keys("Escape");
  ASSERT_TRUE(tmux.wait_for("Exec mode input")) << tmux.screen();
  tmux.keys("Down Down Down Down Down Down Down Enter");   // Read 1 address from rom
  ASSERT_TRUE(tmux.wait_for("Address")) << tmux.screen();  // the device is locked: not asked
  tmux.text("0");
  tmux.keys("Enter");
  EXPECT_TRUE(tmux.wait_for("ad = 0 d = ff5a")) << tmux.screen();
}

}  // namespace
}  // namespace rw

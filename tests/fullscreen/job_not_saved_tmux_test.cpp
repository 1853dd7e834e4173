// romwriter on a real terminal (tmux) with a catalogue it may not write:
// once the screen is given back, the shell shows why the job values were
// not saved; with a writable catalogue it shows nothing of the kind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "program_fixture.h"
#include "support/tmux_session.h"

namespace rw {
namespace {

TEST(JobNotSavedInTmux, TheShellIsToldAfterTheScreenIsGivenBack) {
  if (!test::TmuxSession::available())
    GTEST_SKIP() << "NOTICE: tmux is not installed (scripts/test installs it with apt-get): the "
                    "real-terminal test of romwriter does not run";
  const std::string program = std::string(ROMW_BINARY_DIR) + "/fullscreen/romwriter";
  const std::string said = "romwriter: the job values were not saved in ROM.CFG: it opens only";
  for (const bool read_only : {true, false}) {
    SCOPED_TRACE(read_only ? "read-only ROM.CFG" : "writable ROM.CFG");
    test::ScreenWorkspace ws;
    const std::filesystem::path cfg = ws.dir / "ROM.CFG";
    const std::string old_cfg = ws.read("ROM.CFG");
    bool immutable = false;
    if (read_only) {
      ::chmod(cfg.c_str(), 0444);
      if (::access(cfg.c_str(), W_OK) == 0) {
        immutable = std::system(("chattr +i '" + cfg.string() + "' 2>/dev/null").c_str()) == 0;
      }
      if (::access(cfg.c_str(), W_OK) == 0) GTEST_SKIP() << "cannot make ROM.CFG read-only here";
    }
    {
      test::TmuxSession tmux("cd " + ws.dir.string() +
                             " && env -i PATH=\"$PATH\" HOME=\"$HOME\" TERM=\"$TERM\" "
                             "LANG=C.UTF-8 PS1='sh$ ' bash --norc --noprofile -i");
      ASSERT_TRUE(tmux.wait_for("sh$")) << tmux.screen();
      tmux.text(program + " -X1234; echo status=$?");
      tmux.keys("Enter");
      ASSERT_TRUE(tmux.wait_for("Exec mode input")) << tmux.screen();
      tmux.keys("C-c");  // Quit from the menu
      ASSERT_TRUE(tmux.wait_for("status=0")) << tmux.screen();
      const std::string shell = tmux.screen();
      EXPECT_EQ(shell.find(said) != std::string::npos, read_only) << shell;
      EXPECT_EQ(shell.find("Exec mode input"), std::string::npos) << "the screen was given back";
    }
    if (immutable) std::system(("chattr -i '" + cfg.string() + "' 2>/dev/null").c_str());
    ::chmod(cfg.c_str(), 0644);
    if (read_only) {
      EXPECT_EQ(ws.read("ROM.CFG"), old_cfg);
    } else {
      EXPECT_EQ(ws.read("ROM.CFG").substr(66 * 6 + 6, 8), "00001234");
    }
  }
}

}  // namespace
}  // namespace rw

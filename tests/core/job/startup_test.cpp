/*
 * Drives run_program from its arguments to its exit code, with a scripted console and a recording
 * fake front end in place of the real ones. Stale values are put into the job first, so the checks
 * show what start-up resets and what the options then set. The fake's event list also fixes the
 * order in which the screen is used.
 */
#include "core/job/startup.h"

#include <gtest/gtest.h>

#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"
#include "support/fake_front_end.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace rw {
namespace {

// Runs the test in a scratch directory holding a copy of the example workspace.
class InWorkspace : public ::testing::Test {
 private:
  test::TempDir dir_{{.enter = true, .examples = true}};
};

struct System {
  // The context gets pointers to its sibling members, so a System must stay where it was built. cx
  // is declared before fe because fe is constructed from it.
  System(Program p, std::deque<std::string> commands) : cx(p), fe(cx, std::move(commands)) {
    cx.console = &console;
    cx.fe = &fe;
  }
  Context cx;
  test::ScriptConsole console;
  test::FakeFrontEnd fe;
};

TEST_F(InWorkspace, LineModeExitsWithItsExitCode) {
  System s(Program::romwriter_tty, {"Q"});
  s.cx.job.exit_code = 0;
  s.cx.job.mem_size = 5;
  // Option numbers are read as hex: 10 gives top address 10h, not ten.
  const char* args[] = {"-X10"};
  EXPECT_EQ(run_program(s.cx, args), 3);  // set at start-up, no transfer ran
  EXPECT_EQ(s.cx.job.top_adrs, 0x10);
  EXPECT_EQ(s.cx.job.mem_size, 0x100000);
  EXPECT_EQ(s.fe.events, std::vector<std::string>{"ask_command"});
}

TEST_F(InWorkspace, FullScreenExitsWithZeroAfterOneCommand) {
  System s(Program::romwriter, {});
  const char* args[] = {"-G4000", "-Q", "-MX"};
  EXPECT_EQ(run_program(s.cx, args), 0);
  EXPECT_EQ(s.cx.device.category_count, kCategoryCount);
  const std::vector<std::string> expected = {"clear_screen", "msg:Memory size = 00004000",
                                             "cursor_hide",  "alert:Illegal mode setting",
                                             "clear_screen", "cursor_show"};
  EXPECT_EQ(s.fe.events, expected);
}

TEST_F(InWorkspace, OptionsStartFromClearedNames) {
  System s(Program::romwriter_tty, {"Q"});
  s.cx.job.read_name = "STALE";
  s.cx.job.exec_mode = "W";
  EXPECT_EQ(run_program(s.cx, {}), 3);
  EXPECT_EQ(s.cx.job.read_name, "");
}

}  // namespace
}  // namespace rw

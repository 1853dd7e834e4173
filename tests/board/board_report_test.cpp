// The board's report at the end of an operation: each fault on standard
// error in line mode or in the message window, the board time, and a fault
// (not a warning) fails the operation.
#include "core/board/board_report.h"

#include <gtest/gtest.h>

#include <utility>

#include "core/board/board_port.h"
#include "core/job/context.h"
#include "support/fixtures.h"
#include "support/message_front_end.h"

namespace rw {
namespace {

class ErrorConsole : public test::ScriptConsole {
 public:
  void write_error(std::string_view text) override { err.append(text); }
  std::string err;
};

// A board that has seen the given problems and whose clock stands at now_ns.
class ProblemPort : public BoardPort {
 public:
  void out(uint8_t, uint8_t) override {}
  uint8_t in(uint8_t) override { return 0xFF; }
  std::vector<BoardProblem> take_problems() override { return std::exchange(problems, {}); }
  int64_t device_time_ns() const override { return now_ns; }
  std::vector<BoardProblem> problems;
  int64_t now_ns = -1;
};

struct Operation {
  explicit Operation(Program p) : cx(p) {
    cx.fe = &fe;
    cx.console = &console;
    cx.port = &port;
    cx.job.exit_code = 5;
  }
  Context cx;
  test::MessageFrontEnd fe;
  ErrorConsole console;
  ProblemPort port;
};

TEST(BoardReport, AFaultGoesToStandardErrorAndFailsTheLineModeRun) {
  Operation s(Program::romwriter_tty);
  s.port.problems = {{"Simulated part: a pulse too short", 0x1F0, 3, true},
                     {"Simulated part, warning: reads with Vpp on", -1, 1, false}};
  s.port.now_ns = 2'500'000'000;
  EXPECT_EQ(board_report(s.cx), -1);
  EXPECT_EQ(s.console.err,
            "Simulated part: a pulse too short, 3 times, first at device address 1f0\n"
            "Simulated part, warning: reads with Vpp on, 1 time\n"
            "Device time on the board: 2.500 s\n");
  EXPECT_EQ(s.console.out, "") << "standard output keeps the specified texts";
  EXPECT_TRUE(s.fe.msgs.empty());
  EXPECT_EQ(s.cx.job.exit_code, 0);

  // The next operation reports only its own time, and nothing failed.
  s.port.now_ns = 3'000'000'000;
  s.console.err.clear();
  s.cx.job.exit_code = 5;
  EXPECT_EQ(board_report(s.cx), 0);
  EXPECT_EQ(s.console.err, "Device time on the board: 0.500 s\n");
  EXPECT_EQ(s.cx.job.exit_code, 5);
}

TEST(BoardReport, AWarningAloneLeavesTheStatusAndARealBoardSaysNothing) {
  Operation s(Program::romwriter_tty);
  s.port.problems = {{"Simulated part, warning: x", 0, 2, false}};
  EXPECT_EQ(board_report(s.cx), 0);
  EXPECT_EQ(s.cx.job.exit_code, 5);
  s.console.err.clear();
  EXPECT_EQ(board_report(s.cx), 0);
  EXPECT_EQ(s.console.err, "") << "no problems and no clock: no line";
}

TEST(BoardReport, TheFullScreenProgramShowsItInTheMessageWindow) {
  Operation s(Program::romwriter);
  s.port.problems = {{"Simulated part: damaged", -1, 1, true}};
  s.port.now_ns = 1'000'000;
  EXPECT_EQ(board_report(s.cx), -1);
  ASSERT_EQ(s.fe.msgs.size(), 2u);
  EXPECT_EQ(s.fe.msgs[0].first, "Simulated part: damaged, 1 time");
  EXPECT_EQ(s.fe.msgs[0].second, Tone::alert);
  EXPECT_EQ(s.fe.msgs[1].first, "Device time on the board: 0.001 s");
  EXPECT_EQ(s.console.err, "");
}

}  // namespace
}  // namespace rw

// The board's report at the end of an operation: each fault as a note (line
// mode: standard error; full screen: the message window), and a fault (not a
// warning) fails the operation.
#include "core/board/report/board_report.h"

#include <gtest/gtest.h>

#include <utility>

#include "core/base/services/board_port.h"
#include "core/base/state/context.h"
#include "platform/board/trace_port.h"
#include "support/line_status.h"
#include "support/message_front_end.h"

namespace rw {
namespace {

// Keeps each note with its tone, apart from the msgs of the base class, so a test can tell a note
// from a message.
class NoteFrontEnd : public test::MessageFrontEnd {
 public:
  void fe_note(std::string_view text, Tone tone) override {
    toned.emplace_back(std::string(text), tone);
  }
  std::vector<std::pair<std::string, Tone>> toned;
};

// A board that has seen the given problems.
class ProblemPort : public BoardPort {
 public:
  void out(uint8_t, uint8_t) override {}
  uint8_t in(uint8_t) override { return 0xFF; }
  // Hands the list over and leaves it empty, so a second report on the same port finds nothing.
  std::vector<BoardProblem> take_problems() override { return std::exchange(problems, {}); }
  std::vector<BoardProblem> problems;
};

// cx holds pointers to the fe and port beside it, so an Operation has to stay where it was built.
struct Operation {
  explicit Operation(Program p) : cx(p) {
    cx.fe = &fe;
    cx.port = &port;
    // A nonzero start value: a status still at 5 shows that the report left it alone.
    cx.job.exit_code = 5;
  }
  Context cx;
  NoteFrontEnd fe;
  ProblemPort port;
};

using Notes = std::vector<std::pair<std::string, Tone>>;

TEST(BoardReport, AFaultIsNotedAndFailsTheLineModeRun) {
  Operation s(Program::romwriter_tty);
  // Text, first device address, count, and whether it is a fault. 1F0h with count 3 gives "3
  // times, first at device address 1f0"; address -1 drops the address part, and count 1 gives "1
  // time".
  s.port.problems = {{"Simulated part: a pulse too short", 0x1F0, 3, true},
                     {"Simulated part, warning: reads with Vpp on", -1, 1, false}};
  EXPECT_EQ(board_report(s.cx), -1);
  EXPECT_EQ(s.fe.toned,
            (Notes{{"Simulated part: a pulse too short, 3 times, first at device address 1f0",
                    Tone::alert},
                   {"Simulated part, warning: reads with Vpp on, 1 time", Tone::normal}}));
  EXPECT_TRUE(s.fe.msgs.empty()) << "the specified output keeps its texts";
  EXPECT_EQ(test::line_status(s.cx), 0);

  // The next operation reports only what it saw itself: nothing.
  s.fe.toned.clear();
  // Both are put back because the first report failed the operation; otherwise the old failure
  // would hide what the second report does.
  s.cx.job.exit_code = 5;
  s.cx.outcome = Outcome{};
  EXPECT_EQ(board_report(s.cx), 0);
  EXPECT_TRUE(s.fe.toned.empty());
  EXPECT_EQ(test::line_status(s.cx), 5);
}

TEST(BoardReport, AWarningAloneLeavesTheStatus) {
  Operation s(Program::romwriter_tty);
  // The last field is false, so even a count of 2 fails nothing; the note is still shown.
  s.port.problems = {{"Simulated part, warning: x", 0, 2, false}};
  EXPECT_EQ(board_report(s.cx), 0);
  EXPECT_EQ(test::line_status(s.cx), 5);
  EXPECT_EQ(s.fe.toned.size(), 1u);
}

TEST(BoardReport, ATracePortPassesOnWhatTheBoardBehindItSaw) {
  Operation s(Program::romwriter_tty);
  TracePort trace(&s.port);
  // Replaces the port set by the constructor, so the report reaches the problems only through the
  // trace.
  s.cx.port = &trace;
  s.port.problems = {{"Simulated part: damaged", -1, 1, true}};
  EXPECT_EQ(board_report(s.cx), -1);
  EXPECT_EQ(s.fe.toned, (Notes{{"Simulated part: damaged, 1 time", Tone::alert}}));
}

TEST(BoardReport, TheFullScreenProgramFailsTheOperationToo) {
  Operation s(Program::romwriter);
  s.port.problems = {{"Simulated part: damaged", -1, 1, true}};
  EXPECT_EQ(board_report(s.cx), -1);
  EXPECT_EQ(s.fe.toned, (Notes{{"Simulated part: damaged, 1 time", Tone::alert}}));
}

}  // namespace
}  // namespace rw

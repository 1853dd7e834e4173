// Which board the programs drive: the simulated one unless ROMW_BOARD asks
// for the real one; a real board the system refuses, or an unknown choice,
// ends the program with status 1 before any port is touched.
#include <gtest/gtest.h>

#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"
#include "platform/board/default_board.h"
#include "platform/sim/sim_board.h"
#include "support/fixtures.h"

namespace rw {
namespace {

bool refused(std::string& reason) {
  reason = "Operation not permitted";
  return false;
}
bool granted(std::string&) { return true; }

struct Choosing : ::testing::Test {
  Choosing() { cx.console = &console; }
  // The status the program ends with, or -1 when a board was made. The
  // board made before goes first, as a program has one board (the real one
  // holds its lock).
  int status_of(const BoardChoice& choice) {
    board.reset();
    try {
      board = make_board(cx, choice);
      return -1;
    } catch (const ProgramExit& e) {
      return e.status;
    }
  }
  Context cx{Program::romwriter_tty};
  test::ScriptConsole console;
  std::unique_ptr<BoardPort> board;
};

TEST_F(Choosing, TheSimulatedBoardUnlessTheRealOneIsAskedFor) {
  for (const char* value : {static_cast<const char*>(nullptr), "", "sim"}) {
    SCOPED_TRACE(value != nullptr ? value : "(unset)");
    EXPECT_EQ(status_of({value, "image=", refused}), -1);
    EXPECT_NE(dynamic_cast<SimBoard*>(board.get()), nullptr);
  }
  EXPECT_EQ(status_of({"ioport", nullptr, granted}), -1);
  EXPECT_NE(dynamic_cast<IoPortBoard*>(board.get()), nullptr);
  EXPECT_EQ(console.err, "");
}

TEST_F(Choosing, ARefusedRealBoardSaysWhatItNeedsAndEndsTheProgram) {
  EXPECT_EQ(status_of({"ioport", nullptr, refused}), 1);
  EXPECT_EQ(board, nullptr);
  EXPECT_EQ(console.err,
            "ROMW_BOARD=ioport: no access to the board's I/O ports D0h-DEh (Operation not "
            "permitted): run the program as root or give it the capability CAP_SYS_RAWIO\n");
  EXPECT_EQ(console.out, "");
}

TEST_F(Choosing, AnUnknownBoardIsNotTakenForTheSimulatedOne) {
  EXPECT_EQ(status_of({"iopor", nullptr, granted}), 1);
  EXPECT_EQ(console.err,
            "ROMW_BOARD=iopor: unknown board (\"sim\" the simulated board, \"ioport\" the real "
            "one)\n");
}

TEST_F(Choosing, ExactAfterTheBoardAsksForItsSpecifiedSequences) {
  struct Case {
    const char* board;
    const char* sim;
    bool exact;
  };
  const Case cases[] = {{nullptr, "image=", false},
                        {"sim,exact", "image=", true},
                        {",exact", "image=", true},
                        {"sim", "image= exact=1", true},
                        {"sim,fast", "image= exact=1", false},
                        {"ioport", nullptr, false},
                        {"ioport,exact", nullptr, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board != nullptr ? c.board : "(unset)");
    ASSERT_EQ(status_of({c.board, c.sim, granted}), -1);
    EXPECT_EQ(board->exact_sequences(), c.exact);
  }
  EXPECT_EQ(console.err, "");
  board.reset();
  EXPECT_EQ(status_of({"ioport,exakt", nullptr, granted}), 1);
  EXPECT_EQ(board, nullptr);
  EXPECT_EQ(console.err,
            "ROMW_BOARD=ioport,exakt: unknown sequences (\"exact\" the board's protocol write for "
            "write, \"fast\" the default)\n");
}

}  // namespace
}  // namespace rw

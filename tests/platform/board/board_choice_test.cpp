// Which board the programs drive: the simulated one unless ROMW_BOARD asks
// for the real one; a real board the system refuses, or an unknown choice,
// ends the program with status 1 before any port is touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"
#include "platform/board/default_board.h"
#include "platform/sim/sim_board.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace rw {
namespace {

bool refused(std::string& reason) {
  reason = "Operation not permitted";
  return false;
}
bool granted(std::string&) { return true; }

// What /proc/ioports shows to root on a PC/AT (the second DMA controller at
// C0h-DFh, inside the PCI bus window) and on a PC-9801 whose drivers leave
// D0h-DEh alone (the bus window covers them, no driver holds them).
constexpr const char* kPcAtIoports =
    "0000-0cf7 : PCI Bus 0000:00\n"
    "  0000-001f : dma1\n"
    "  0020-0021 : pic1\n"
    "  0040-0043 : timer0\n"
    "  0060-0060 : keyboard\n"
    "  0080-008f : dma page reg\n"
    "  00a0-00a1 : pic2\n"
    "  00c0-00df : dma2\n"
    "  00f0-00ff : fpu\n"
    "0cf8-0cff : PCI conf1\n";
constexpr const char* kPc98Ioports =
    "0000-0cf7 : PCI Bus 0000:00\n"
    "  0000-001e : dma1\n"
    "  00c0-00cf : pc98 bus\n"
    "    00c0-00cf : parport_pc98\n"
    "  00df-00ef : pic2\n"
    "0cf8-0cff : PCI conf1\n";

struct Choosing : ::testing::Test {
  Choosing() {
    cx.console = &console;
    std::ofstream(at_file) << kPcAtIoports;
    std::ofstream(pc98_file) << kPc98Ioports;
  }
  // The status the program ends with, or -1 when a board was made. The
  // system's own /proc/ioports is never read: a PC-9801's stands for it.
  // The board made before goes first, as a program has one board (the real
  // one holds its lock).
  int status_of(BoardChoice choice) {
    board.reset();
    if (std::string_view(choice.ioports) == kSystemIoports) choice.ioports = pc98_file.c_str();
    try {
      board = make_board(cx, choice);
      return -1;
    } catch (const ProgramExit& e) {
      return e.status;
    }
  }
  test::TempDir temp;
  const std::string at_file = (std::filesystem::current_path() / "pc-at-ioports").string();
  const std::string pc98_file = (std::filesystem::current_path() / "pc98-ioports").string();
  Context cx{Program::romwriter_tty};
  test::ScriptConsole console;
  std::unique_ptr<BoardPort> board;
};

TEST_F(Choosing, OnAPcAtTheRealBoardIsRefusedWithTheDriversLine) {
  EXPECT_EQ(status_of({"ioport", nullptr, granted, at_file.c_str()}), 1);
  EXPECT_EQ(board, nullptr);
  EXPECT_EQ(console.err,
            "ROMW_BOARD=ioport: a driver of this system holds the board's I/O ports D0h-DEh "
            "(00c0-00df : dma2): on a PC/AT they belong to the second DMA controller, and "
            "driving them can hang the machine\n");
  EXPECT_EQ(console.out, "");
  console.err.clear();
  EXPECT_EQ(status_of({"ioport,exact", nullptr, granted, pc98_file.c_str()}), -1);
  EXPECT_NE(dynamic_cast<IoPortBoard*>(board.get()), nullptr);
  EXPECT_EQ(console.err, "");
  const std::string missing = at_file + ".none";
  EXPECT_EQ(status_of({"ioport", nullptr, granted, missing.c_str()}), -1) << "nothing to go by";
}

TEST(IoportsClaim, OnlyARangeADriverHoldsOverAPortOfD0hToDEhCounts) {
  struct Case {
    const char* text;
    const char* claim;
  };
  const Case cases[] = {
      {"  00c0-00df : dma2\n", "00c0-00df : dma2"},
      {"00de-00de : one port\n", "00de-00de : one port"},  // the last port
      {"00d0-00d0 : one port\n", "00d0-00d0 : one port"},  // the first
      {"00df-00ef : above\n00c0-00cf : below\n", ""},
      {"0000-0cf7 : PCI Bus 0000:00\n  00c0-00cf : below\n", ""},        // a bus window
      {"0000-0cf7 : PCI Bus 0000:00\n", "0000-0cf7 : PCI Bus 0000:00"},  // nothing nested: held
      {"0000-0000 : dma2\n0000-0000 : fpu\n", ""},  // what a user without CAP_SYS_ADMIN sees
      {"garbage\n00c0 : dma2\n", ""},
      {"  00c0-00df : dma2\r\n", "00c0-00df : dma2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(board_ports_claim(c.text), c.claim);
  }
}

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

TEST_F(Choosing, TheSequencesFollowTheBoardOrTheSimulatorsSettings) {
  struct Case {
    const char* board;
    const char* sim;
    Sequences sequences;
  };
  using enum Sequences;
  const Case cases[] = {{nullptr, "image=", standard},
                        {"sim", "image=", standard},
                        {"sim,exact", "image=", exact},
                        {",exact", "image=", exact},
                        {"sim,fast", "image=", fast},
                        {"sim", "image= exact=1", exact},
                        {"sim", "image= fast=1", fast},
                        {"sim", "image= fast=1 fast=0", standard},
                        {"sim", "image= exact=1 fast=0", exact},
                        {"sim,fast", "image= exact=1", fast},
                        {"sim,exact", "image= fast=1", exact},
                        {"ioport", nullptr, standard},
                        {"ioport,fast", nullptr, fast},
                        {"ioport,exact", nullptr, exact}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.board != nullptr ? c.board : "(unset)") + " " +
                 (c.sim != nullptr ? c.sim : ""));
    ASSERT_EQ(status_of({c.board, c.sim, granted}), -1);
    EXPECT_EQ(board->sequences(), c.sequences);
  }
  EXPECT_EQ(console.err, "");
  board.reset();
  EXPECT_EQ(status_of({"ioport,exakt", nullptr, granted}), 1);
  EXPECT_EQ(board, nullptr);
  EXPECT_EQ(console.err,
            "ROMW_BOARD=ioport,exakt: unknown sequences (\"exact\" the board's protocol without "
            "exception, \"fast\" the sequences made for speed, not measured on a real board)\n");
}

}  // namespace
}  // namespace rw

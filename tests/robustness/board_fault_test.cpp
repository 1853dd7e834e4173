// A bad board or a bad part under romwriter_tty: a timer that never answers,
// an empty socket, cells stuck at a value. Each run: what the operator sees,
// the exit status, and which files changed (only the one being written, and
// the socket image where a part was programmed).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fault_fixture.h"

namespace rw {
namespace {

using test::changed_files;
using test::count_of;
using test::snapshot;
using test::Workspace;

struct BoardCase {
  const char* part;
  std::vector<std::string> args;
  const char* out;
  std::size_t part_size = 0x8000;  // the image file holds a part of this size
};

void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.part << " " << c.args[0]; }

// Every command that powers the board gives up with the board's message once
// its time limit (a few seconds) has passed; the command failed, so the
// status is 0 (not the 3 of a run where nothing failed), the part and every
// file keep their contents (Read has opened its write file). One case per
// process: each waits out the limit.
class DeadTimer : public ::testing::TestWithParam<BoardCase> {};

TEST_P(DeadTimer, CommandStopsWithTheBoardsMessage) {
  const BoardCase& c = GetParam();
  std::vector<std::string> args = {std::string("-R") + c.part};
  args.insert(args.end(), c.args.begin(), c.args.end());
  for (const char* a : {"-LA", "-X0", "-Y", "-Z0", "-C", "-Q"}) args.emplace_back(a);
  Workspace ws;
  ws.write("IMAGE.BIN", test::image_bytes(0x8000));
  ws.write("SOCKET.BIN", test::image_bytes(c.part_size, 9));
  ws.write("OUT.BIN", "old contents");
  const auto before = snapshot(ws);
  const auto r = test::run_tty(ws, args, "", {"ROMW_SIM=timer=dead"});
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(changed_files(before, snapshot(ws), {"OUT.BIN"}), std::set<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    BoardFault, DeadTimer,
    ::testing::Values(
        BoardCase{"27C256",
                  {"-MW", "-S1", "-TIMAGE.BIN"},
                  "Write command \nBoard timer does not answer \n"},
        BoardCase{"AT28C256",
                  {"-MW", "-S1", "-TIMAGE.BIN"},
                  "Write command \nBoard timer does not answer \n"},
        BoardCase{"27C1024",
                  {"-MW", "-S1", "-TIMAGE.BIN"},
                  "Write command \nBoard timer does not answer \n",
                  0x20000},
        BoardCase{
            "27C256", {"-MR", "-U1", "-VOUT.BIN"}, "Read command \nBoard timer does not answer \n"},
        BoardCase{"27C256",
                  {"-MV", "-S1", "-TIMAGE.BIN", "-I1"},
                  "Verify command \nBoard timer does not answer \n"},
        BoardCase{"27C256", {"-ME"}, "Erase check \nBoard timer does not answer \n"},
        BoardCase{"AT28C256", {"-MRE"}, "Erase rom command \nBoard timer does not answer \n"},
        BoardCase{"27C256", {"-MWR", "-A10", "-D55"}, "Board timer does not answer \n"},
        BoardCase{"27C256", {"-MRR", "-A10"}, "Board timer does not answer \n"}),
    [](const ::testing::TestParamInfo<BoardCase>& p) {
      return std::string(p.param.part) + "_" + p.param.args[0].substr(2);
    });

// No part in the socket: it reads FFh everywhere, so programming fails at
// the first two addresses and the write stops; nothing claims success.
TEST(BoardFault, EmptySocketMakesWriteAndVerifyStop) {
  Workspace ws;
  ws.write("IMAGE.BIN", test::image_bytes(0x2000));
  const auto before = snapshot(ws);
  const std::vector<std::string> env = {"ROMW_SIM=socket=empty"};
  const auto w = test::run_tty(
      ws, {"-R2764", "-MW", "-S1", "-TIMAGE.BIN", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"}, "", env);
  EXPECT_EQ(count_of(w.out, "Can't writed \n"), 2) << w.out;
  EXPECT_EQ(count_of(w.err, "Write stopped\n"), 1) << w.out;
  EXPECT_EQ(count_of(w.err, "Verify stopped\n"), 1) << w.out;
  EXPECT_EQ(w.status, 0);

  const auto v = test::run_tty(
      ws, {"-R2764", "-MV", "-S1", "-TIMAGE.BIN", "-I1", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"}, "",
      env);
  EXPECT_EQ(count_of(v.err, "Verify stopped\n"), 1) << v.out;
  EXPECT_EQ(count_of(v.out, "Verify ok"), 0) << v.out;
  EXPECT_EQ(v.status, 0);

  const auto one = test::run_tty(ws, {"-R2764", "-MWR", "-A5", "-D12", "-Q"}, "", env);
  EXPECT_EQ(one.out, "Can't writed \nad = 5 d0 = ff  d1 = ff \n        dr0 = 12 dr1 = 0 \n");
  EXPECT_EQ(one.status, 0);
  EXPECT_EQ(changed_files(before, snapshot(ws)), std::set<std::string>{});
}

struct StuckCase {
  const char* part;
  std::size_t bytes;
  const char* stuck;   // ROMW_SIM stuck settings
  int write_failures;  // "Can't writed" reports
  int verify_errors;   // "Verify error(Rom)" reports
  bool stopped;        // the verify pass stopped (two differences or more)
  int status;
  const char* reads;  // what the stuck cell at 10h reads
};

// Stuck cells: an EPROM reports the failed address while programming (its
// cells stuck at FFh, since a cell that reads 0 where the image needs a 1
// makes the part not blank, and nothing is programmed at all), an EEPROM's
// page write cannot tell unless the cell is the one its write cycle is
// polled at (the fast sequences), and the verify pass finds them. One bad cell is
// reported and the run completes, a second stops it; either is a failure.
TEST(BoardFault, StuckCellsAreReportedAndTwoStopTheWrite) {
  const std::vector<StuckCase> cases = {
      {"27C256", 0x8000, "stuck=10:ff", 1, 1, false, 0, "ff"},
      {"AT28C256", 0x8000, "stuck=10:0", 0, 1, false, 0, "0"},
      {"AT28C256", 0x8000, "stuck=10:0,stuck=2001:0", 0, 2, true, 0, "0"},
      // 7fff is where the last page's write cycle is polled: it never ends.
      {"AT29C256", 0x8000, "fast=1,stuck=10:0,stuck=7fff:0", 1, 2, true, 0, "0"},
      // By default the write cycle is waited out, not polled.
      {"AT29C256", 0x8000, "stuck=10:0,stuck=7fff:0", 0, 2, true, 0, "0"},
      {"27C1024", 0x20000, "stuck=10:ff,stuck=2001:ff", 2, 3, true, 0, "ff"},
  };
  for (const StuckCase& c : cases) {
    SCOPED_TRACE(std::string(c.part) + " " + c.stuck);
    Workspace ws;
    const std::string image = test::image_bytes(c.bytes);
    ws.write("IMAGE.BIN", image);
    const auto before = snapshot(ws);
    const auto r = test::run_tty(ws,
                                 {std::string("-R") + c.part, "-MW", "-S1", "-TIMAGE.BIN", "-LA",
                                  "-X0", "-Y", "-Z0", "-C", "-Q"},
                                 "", {std::string("ROMW_SIM=erase=1,") + c.stuck});
    EXPECT_EQ(count_of(r.out, "Can't writed \n"), c.write_failures) << r.out;
    EXPECT_EQ(count_of(r.out, "Verify error(Rom)"), c.verify_errors) << r.out;
    EXPECT_EQ(count_of(r.err, "Verify stopped\n"), c.stopped ? 1 : 0) << r.out;
    EXPECT_EQ(count_of(r.out, std::string("Verify error(Rom)   Read_f_ad = 10 data = 70   "
                                          "Rom_adrs = 10 data = ") +
                                  c.reads + " \n"),
              1)
        << r.out;
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(changed_files(before, snapshot(ws), {"SOCKET.BIN"}), std::set<std::string>{});
  }
}

}  // namespace
}  // namespace rw

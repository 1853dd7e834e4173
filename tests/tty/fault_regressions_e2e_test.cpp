// Faults that a plausible bug would bring back, each run through the built
// romwriter_tty: a one-byte gap copied into a text format, a bad checksum
// on an S-record termination record, and a device name that fills its whole
// 20-character field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/record_text.h"
#include "tty_run.h"

namespace rw {
namespace {

using test::has;
using test::TtyResult;
using test::Workspace;

// Data at 0000h-0001h, then at 0003h: the text output keeps the gap at
// 0002h (a new record at 0003h), it never fills it with FFh.
TEST(FaultRegressions, OneByteGapStaysAGapInATextFormat) {
  const struct {
    const char* medium;
    std::string expected;
  } cases[] = {
      {"4", ":020000001122CB\r\n:0100030033C9\r\n:00000001FF\r\n"},
      {"2", "S0030000FC\r\nS307000000001122C5\r\nS3060000000333C3\r\nS70500000000FA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.medium);
    Workspace ws;
    ws.write("GAP.HEX", ":020000001122CB\r\n:0100030033C9\r\n:00000001FF\r\n");
    const TtyResult r = test::run_tty(ws,
                                      {"-MC", "-S4", "-TGAP.HEX", std::string("-U") + c.medium,
                                       "-VOUT.TXT", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
                                      "");
    EXPECT_EQ(r.status, 5) << r.out << r.err;
    EXPECT_EQ(ws.read("OUT.TXT"), c.expected);
  }
}

// A termination record with a bad checksum is a checksum error: the run
// stops and fails, whichever of S7, S8 or S9 ends the file.
TEST(FaultRegressions, BadChecksumOnAnSRecordTerminationRecord) {
  const char* ends[] = {"S70500000000FB\r\n", "S804000000FC\r\n", "S9030000FD\r\n"};
  for (const char* end : ends) {
    SCOPED_TRACE(end);
    Workspace ws;
    ws.write("IN.S", std::string("S10500001122C7\r\n") + end);
    const TtyResult r = test::run_tty(
        ws, {"-MC", "-S2", "-TIN.S", "-U1", "-VOUT.BIN", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
        "");
    EXPECT_TRUE(has(r.out, "Check sum error  \n")) << r.out;
    EXPECT_TRUE(has(r.err, "Copy stopped\n")) << r.out;
    EXPECT_EQ(r.status, 0);
  }
}

// A catalogue record whose name takes all 20 characters of its field is
// found by -R and by the typed answer (in lower case too).
TEST(FaultRegressions, DeviceNameFillingItsWholeField) {
  const std::string name = "ABCDEFGHIJKLMNOPQRST";
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "-R");
    Workspace ws;
    std::string cfg = ws.read("ROM.CFG");
    const std::size_t p = cfg.find("\nUNUSED ");
    ASSERT_NE(p, std::string::npos);
    cfg.replace(p + 1, 64, name + "07  0 0 0 2 25  00  1 6.25V   12.75V        ");
    ws.write("ROM.CFG", cfg);
    std::vector<std::string> args = {"-MRR", "-A0", "-Q"};
    if (!typed) args.push_back("-R" + name);
    const TtyResult r = test::run_tty(ws, args, typed ? "abcdefghijklmnopqrst\n" : "");
    EXPECT_TRUE(has(r.out, "ad = 0 d = ff")) << r.out;
    EXPECT_FALSE(has(r.out, "input error")) << r.out;
    EXPECT_FALSE(has(r.out, "not exist")) << r.out;
  }
}

}  // namespace
}  // namespace rw

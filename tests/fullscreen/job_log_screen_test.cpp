// romwriter's job log (--log): the same JSON lines as romwriter_tty's, with
// the board's problems of each operation, and nothing added to the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/job/log/job_log.h"
#include "core/job/log/job_recorder.h"
#include "program_fixture.h"

namespace rw {
namespace {

using test::ScreenWorkspace;

// A newline at the end of the text adds no empty entry, so the number of entries equals the number
// of records written.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Two runs in one workspace open the same log one after the other: a 27C256 that takes the write,
// then an AT28C256 whose timing is patched so that the board reports a problem.
TEST(RomwriterJobLog, EachOperationAppendsItsRecordWithTheBoardProblems) {
  ScreenWorkspace ws;
  // An erased cell reads FFh, so sixteen zero bytes give the write real programming to do.
  ws.write("IN.BIN", std::string(16, '\0'));
  const std::vector<std::string> args = {"-R27C256", "-MW", "-Q",   "-S0", "-TIN.BIN",
                                         "-LA",      "-X0", "-Y10", "-Z0"};
  const std::string log = (ws.dir / "jobs.jsonl").string();
  {
    JobLogFile log_file;
    std::string error;
    ASSERT_TRUE(job_log_open(log, log_file, error)) << error;
    // The recorder keeps a pointer to log_file, so it is declared after it and destroyed first;
    // the block ends both before the log is opened again.
    JobRecorder recorder({.result_line = false, .log = &log_file});
    const test::ScreenRun r =
        test::run_screen(args, "{enter}{enter}", [&](Context& cx) { cx.observer = &recorder; });
    EXPECT_EQ(r.status, 0);
  }
  // An AT28C256 given a 1 us write cycle: the simulated part names the
  // power-down that came during its real one.
  const std::string cfg = ws.read("ROM.CFG");
  std::size_t line = 12;
  while (66 * line < cfg.size() && cfg.compare(66 * line, 20, "AT28C256            ") != 0) ++line;
  ASSERT_LT(66 * line, cfg.size());
  ws.patch_cfg(static_cast<int>(line), 28, "0");  // pulse width 1 us
  ws.patch_cfg(static_cast<int>(line), 30, "0");
  std::filesystem::remove(ws.dir / "SOCKET.BIN");  // a blank part again
  {
    std::vector<std::string> eeprom = args;
    // Replaces the device option by position, so -R must stay first in args.
    eeprom[0] = "-RAT28C256";
    JobLogFile log_file;
    std::string error;
    ASSERT_TRUE(job_log_open(log, log_file, error)) << error;
    JobRecorder recorder({.result_line = false, .log = &log_file});
    test::run_screen(eeprom, "{enter}{enter}", [&](Context& cx) { cx.observer = &recorder; });
  }
  const std::vector<std::string> records = lines_of(ws.read("jobs.jsonl"));
  // Two records also show that the second opening kept the first run's line.
  ASSERT_EQ(records.size(), 2u);
  for (const std::string& rec : records) {
    EXPECT_EQ(rec.front(), '{');
    EXPECT_EQ(rec.back(), '}');
    EXPECT_NE(rec.find("\"program\":\"romwriter\""), std::string::npos) << rec;
    EXPECT_NE(rec.find("\"operation\":\"Write\""), std::string::npos) << rec;
    EXPECT_NE(rec.find("{\"role\":\"read\",\"name\":\"IN.BIN\",\"format\":\"bin\"}"),
              std::string::npos)
        << rec;
    // The total comes from -Y10, read as hex: 10h is 16, the size of IN.BIN.
    EXPECT_NE(rec.find("\"window\":{\"top\":0,\"total\":16,\"offset\":0}"), std::string::npos)
        << rec;
  }
  EXPECT_NE(records[0].find("\"device\":\"27C256\""), std::string::npos) << records[0];
  EXPECT_NE(records[1].find("\"device\":\"AT28C256\""), std::string::npos) << records[1];
  // Without problems the field is still written, as an empty array.
  EXPECT_NE(records[0].find("\"board_problems\":[]"), std::string::npos) << records[0];
  EXPECT_NE(records[0].find("\"result\":\"OK\""), std::string::npos) << records[0];
  EXPECT_NE(
      records[1].find("\"board_problems\":[{\"text\":\"Simulated part: power removed during the "
                      "EEPROM's write cycle"),
      std::string::npos)
      << records[1];
  EXPECT_NE(records[1].find("\"result\":\"FAILED\""), std::string::npos) << records[1];
}

}  // namespace
}  // namespace rw

// Every report of an operation reads its one outcome: each row of the table
// runs romwriter_tty with its letters and, where the row has one, the same
// job in batch mode with a job log; the write file, both statuses, the
// Result line, the log record and the summary are each checked against the
// row's own expected values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/outcome_cases.h"
#include "support/record_text.h"
#include "tty_run.h"

namespace rw {
namespace {

using test::has;
using test::OutcomeCase;
using test::TtyResult;
using test::Workspace;

// The Result line of a run (standard error).
std::string result_of(const std::string& err) {
  const std::size_t at = err.rfind("Result: ");
  if (at == std::string::npos) return {};
  return err.substr(at, err.find('\n', at) - at);
}

std::vector<std::string> with_sim(const OutcomeCase& c) {
  std::vector<std::string> env = c.env;
  if (!c.sim.empty()) env.push_back("ROMW_SIM=" + c.sim);
  return env;
}

// What the write file and its partial copy hold after the run.
void expect_files(const Workspace& ws, const OutcomeCase& c) {
  if (c.write_file == nullptr) return;
  const std::string name = c.write_file;
  EXPECT_EQ(ws.read(name), c.file_bytes) << name;
  if (c.kept_aside) {
    EXPECT_TRUE(ws.exists(name + ".partial")) << name << ".partial";
  } else if (c.result == "OK") {
    EXPECT_FALSE(ws.exists(name + ".partial")) << name << ".partial";
  }
}

void expect_reports(const TtyResult& r, const OutcomeCase& c, int status) {
  EXPECT_EQ(r.status, status) << r.out << r.err;
  const std::string result = result_of(r.err);
  if (c.result == "OK") {
    EXPECT_TRUE(result.ends_with(": OK")) << result;
  } else {
    // "FAILED", then the row's cause among the operation's reasons.
    EXPECT_TRUE(has(result, ": FAILED: ")) << result;
    EXPECT_TRUE(has(result.substr(result.find(": FAILED: ") + 10), c.result.substr(8))) << result;
  }
  for (const std::string& s : c.summary) EXPECT_TRUE(has(r.err, s)) << s << " in:\n" << r.err;
  if (!c.note.empty()) {
    EXPECT_TRUE(has(r.err, c.note + "\n")) << r.err;
  }
  // Standard output keeps the system's own texts.
  EXPECT_FALSE(has(r.out, "Result:") || has(r.out, "Summary:") || has(r.out, " stopped \n") ||
               has(r.out, "board not powered"))
      << r.out;
}

TEST(Outcome, EveryReportOfEachRowReadsItsOneOutcome) {
  for (const OutcomeCase& c : test::outcome_cases()) {
    SCOPED_TRACE(c.what);
    {
      Workspace ws;
      if (c.setup) c.setup(ws.dir);
      const TtyResult r = test::run_tty(ws, c.tty, "", with_sim(c));
      expect_reports(r, c, c.line_status);
      expect_files(ws, c);
    }
    if (c.batch.empty()) continue;
    Workspace ws;
    if (c.setup) c.setup(ws.dir);
    std::vector<std::string> args = {"--batch", "--log=job.jsonl"};
    args.insert(args.end(), c.batch.begin(), c.batch.end());
    const TtyResult r = test::run_tty(ws, args, "", with_sim(c));
    expect_reports(r, c, c.batch_status);
    expect_files(ws, c);
    // The log record: the result and its reason, and the figures of the summary.
    const std::string log = ws.read("job.jsonl");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    if (c.result == "OK") {
      EXPECT_TRUE(has(log, "\"result\":\"OK\",\"reasons\":[]")) << log;
    } else {
      const std::string reason = c.result.substr(std::string("FAILED: ").size());
      EXPECT_TRUE(has(log, "\"result\":\"FAILED\",\"reasons\":[\"")) << log;
      EXPECT_TRUE(has(log.substr(log.find("\"reasons\":[")), reason.substr(0, reason.find(';'))))
          << log;
    }
    const std::string& note = c.batch_note.empty() ? c.note : c.batch_note;
    if (!c.batch_note.empty()) {
      EXPECT_TRUE(has(r.err, c.batch_note + "\n")) << r.err;
    }
    EXPECT_TRUE(has(log, "\"notes\":[" + (note.empty() ? "" : "\"" + note + "\"") + "]")) << log;
    for (const std::string& s : c.summary) {
      if (s.starts_with("CRC-32 ")) {
        EXPECT_TRUE(has(log, "\"crc32\":\"" + s.substr(7) + "\"")) << log;
      }
    }
  }
}

// One session: the Result of each operation is its own, whatever the one
// before it said.
TEST(Outcome, EachResultOfASessionIsItsOwnOperations) {
  Workspace ws;
  ws.write("SOCKET.BIN", test::image_bytes(0x8000, 7));
  // An erase check that finds programmed bytes, then a Write 1 address of
  // 00h over a byte the part holds: the part takes it; then one it cannot.
  const TtyResult r = test::run_tty(ws, {"-C"},
                                    "3\n27C256\n0\n10\n"   // Erase check 0-f: not erased
                                    "7\n27C256\n10\n0\n"   // Write 1 address 10h := 00h: ok
                                    "7\n27C256\n11\nFF\n"  // 11h := FFh: a 0 cannot become 1
                                    "Q\n",
                                    {"ROMW_SIM=stuck=11:00"});
  std::vector<std::string> results;
  for (std::size_t at = r.err.find("Result: "); at != std::string::npos;
       at = r.err.find("Result: ", at + 1))
    results.push_back(r.err.substr(at, r.err.find('\n', at) - at));
  ASSERT_EQ(results.size(), 3u) << r.err;
  EXPECT_TRUE(has(results[0], ": FAILED: ") && has(results[0], "bytes not erased")) << results[0];
  EXPECT_TRUE(results[1].ends_with(": OK")) << results[1];
  EXPECT_TRUE(results[2].ends_with(": FAILED: 1 failed byte, the first at address 11"))
      << results[2];
  EXPECT_EQ(r.status, 0);
}

}  // namespace
}  // namespace rw

// romwriter reports each operation from its one outcome too: the rows of the
// outcome table that name romwriter's letters run headless with a job log;
// the write file, the log record and the message window are each checked
// against the row's own expected values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/job/log/job_log.h"
#include "core/job/log/job_recorder.h"
#include "program_fixture.h"
#include "support/outcome_cases.h"
#include "support/record_text.h"

namespace rw {
namespace {

using test::has;
using test::OutcomeCase;
using test::ScreenWorkspace;

std::string window_text(const ScreenUi& ui) {
  std::string out;
  for (int k = 0; k < MessageLog::line_count; ++k) {
    std::string l(ui.log.line(k));
    l = l.substr(0, l.find_last_not_of(' ') + 1);
    if (!l.empty()) out += l + "\n";
  }
  return out;
}

TEST(OutcomeScreen, TheWindowTheLogAndTheFileOfEachRowReadItsOutcome) {
  for (const OutcomeCase& c : test::outcome_cases()) {
    if (c.screen.empty()) continue;
    SCOPED_TRACE(c.what);
    ScreenWorkspace ws;
    if (c.setup) c.setup(ws.dir);
    ::setenv("ROMW_SIM", ("image=SOCKET.BIN" + (c.sim.empty() ? "" : "," + c.sim)).c_str(), 1);
    const std::string log = (ws.dir / "job.jsonl").string();
    std::string window;
    {
      JobLogFile log_file;
      std::string error;
      ASSERT_TRUE(job_log_open(log, log_file, error)) << error;
      JobRecorder recorder({.result_line = true, .log = &log_file});
      test::run_screen(
          c.screen, "{enter}{enter}", [&](Context& cx) { cx.observer = &recorder; },
          [&](Context&, ScreenUi& ui) { window = window_text(ui); });
    }
    const std::string record = ws.read("job.jsonl");
    // The operation's last lines in the window: its result line, wrapped
    // between words, with the result of the row's outcome.
    const std::size_t result_at = window.rfind("Result: ");
    ASSERT_NE(result_at, std::string::npos) << window;
    std::string result = window.substr(result_at);
    for (char& ch : result)
      if (ch == '\n') ch = ' ';
    const std::string result_word = c.result.substr(0, c.result.find(':'));
    EXPECT_TRUE(has(result, ": " + result_word)) << result;
    if (c.result == "OK") {
      EXPECT_TRUE(result.ends_with(": OK ")) << "nothing of the operation after it: " << result;
    }
    if (c.result != "OK") {
      const std::string reason = c.result.substr(std::string("FAILED: ").size());
      // The reason's first words: the window breaks the line between words.
      const std::string first_words = reason.substr(0, reason.find_first_of(";,"));
      EXPECT_TRUE(has(result, first_words.substr(0, 20))) << result << " / " << first_words;
    }
    if (c.result == "OK") {
      EXPECT_TRUE(has(record, "\"result\":\"OK\",\"reasons\":[]")) << record;
    } else {
      const std::string reason = c.result.substr(std::string("FAILED: ").size());
      EXPECT_TRUE(has(record, "\"result\":\"FAILED\",\"reasons\":[\"")) << record;
      EXPECT_TRUE(
          has(record.substr(record.find("\"reasons\":[")), reason.substr(0, reason.find(';'))))
          << record;
    }
    if (c.write_file != nullptr) {
      EXPECT_EQ(ws.read(c.write_file), c.file_bytes) << c.write_file;
      const bool partial =
          std::filesystem::exists(ws.dir / (std::string(c.write_file) + ".partial"));
      if (c.kept_aside) {
        EXPECT_TRUE(partial);
      }
      if (c.result == "OK") {
        EXPECT_FALSE(partial);
      }
    }
    // The window's summary line is short: the sums, and a line of its own
    // for what a verify read back.
    for (const std::string& s : c.summary) {
      if (s.starts_with("CRC-32 ")) {
        EXPECT_TRUE(has(window, s)) << s << " in:\n" << window;
      }
      if (s.starts_with("read from the part")) {
        EXPECT_TRUE(has(window, "part read: sum-16")) << window;
      }
    }
  }
}

}  // namespace
}  // namespace rw

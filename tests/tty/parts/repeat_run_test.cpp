// A production run (--repeat) over the simulated board seen through a
// tracing port, the operator's terminal scripted: one job per part, each
// part its own image, its own serial number, log record and Result line, the
// question between two parts, the summary and the status after the last.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "../batch_in_process.h"
#include "core/base/state/context.h"
#include "core/job/batch/part_prompt.h"
#include "support/fixtures.h"
#include "support/script_terminal.h"
#include "support/temp_dir.h"

namespace rw {
namespace {

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
  std::size_t port_accesses = 0;
  std::vector<std::string> questions;
  std::vector<std::string> seen;  // the watched file at each question
};

// A scripted terminal that also notes, at each question, what a file holds
// then.
class WatchingTerminal : public test::ScriptTerminal {
 public:
  WatchingTerminal(std::vector<std::string> answers, std::string watched)
      : ScriptTerminal(std::move(answers)), watched_(std::move(watched)) {}
  std::optional<std::string> ask(std::string_view question) override {
    std::ifstream f(watched_);
    seen.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return ScriptTerminal::ask(question);
  }
  std::vector<std::string> seen;

 private:
  std::string watched_;
};

// terminal_given false: the run has no terminal at all. watched: a file
// whose contents are noted at each question (in RunResult::seen).
RunResult run(const std::vector<std::string>& args, const std::vector<std::string>& answers,
              bool terminal_given = true, const std::string& watched = "next.txt") {
  WatchingTerminal terminal(answers, watched);
  const test::BatchRun b =
      test::run_batch(args, {.terminal = terminal_given ? &terminal : nullptr});
  return {b.status, b.out, b.err, b.port_accesses, terminal.questions, terminal.seen};
}

std::vector<std::string> lines_starting(const std::string& text, const std::string& start) {
  std::istringstream in(text);
  std::vector<std::string> found;
  for (std::string l; std::getline(in, l);) {
    if (l.starts_with(start)) found.push_back(l);
  }
  return found;
}

// The text of a flat field of a JSON line: "part":2 gives "2".
std::string field(const std::string& line, const std::string& key) {
  const std::size_t k = line.find("\"" + key + "\":");
  if (k == std::string::npos) return {};
  const std::size_t from = k + key.size() + 3;
  std::size_t to = from;
  if (line[from] == '"') {
    to = line.find('"', from + 1) + 1;
  } else {
    while (to < line.size() && line[to] != ',' && line[to] != '}') ++to;
  }
  return line.substr(from, to - from);
}

std::string question(int part, bool ok) { return next_part_question(part, ok) + " "; }

class RepeatRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("ROM");
    ::unsetenv("VC");
    ::unsetenv("ROMW_BOARD");
    ::setenv("ROMW_SIM", "image=part%03d.img", 1);
  }
  void TearDown() override { ::unsetenv("ROMW_SIM"); }
  std::string read(const std::string& name) const {
    std::ifstream f(ws_.path() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> log_lines() const {
    std::istringstream in(read("jobs.jsonl"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(ws_.path() / name); }
  test::TempDir ws_{{.enter = true, .examples = true}};
};

const std::vector<std::string> kJob = {"--batch",
                                       "--write=pattern27256.hex",
                                       "--device=27C256",
                                       "--serial=7ff0,100,1,le32",
                                       "--serial-file=next.txt",
                                       "--log=jobs.jsonl"};

std::vector<std::string> with(std::vector<std::string> args, const std::string& more) {
  args.push_back(more);
  return args;
}

// Three parts, the second with a cell stuck at FFh: it fails its verify pass,
// its number goes to the third, and the log has both tries.
TEST_F(RepeatRun, EachPartGetsItsImageItsNumberItsRecordAndItsResultLine) {
  ::setenv("ROMW_SIM", "image=part%03d.img,stuck=7ff0:ff@2", 1);
  const RunResult r = run(with(kJob, "--repeat=3"), {"", ""});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.questions, (std::vector<std::string>{question(1, true), question(2, false)}))
      << "no question after the last part";
  EXPECT_EQ(read("part001.img").substr(0x7FF0, 4), std::string("\x00\x01\x00\x00", 4));
  EXPECT_EQ(read("part003.img").substr(0x7FF0, 4), std::string("\x01\x01\x00\x00", 4));
  EXPECT_EQ(read("next.txt"), "102\n");
  // Replaced after each OK part, before the next one is asked for: a run cut
  // short never hands out a number twice.
  EXPECT_EQ(r.seen, (std::vector<std::string>{"101\n", "101\n"}));

  const std::vector<std::string> log = log_lines();
  ASSERT_EQ(log.size(), 3u);
  const std::vector<std::vector<std::string>> expected = {
      {"1", "256", "\"OK\""}, {"2", "257", "\"FAILED\""}, {"3", "257", "\"OK\""}};
  for (std::size_t i = 0; i < log.size(); ++i) {
    SCOPED_TRACE(log[i]);
    EXPECT_EQ(field(log[i], "part"), expected[i][0]);
    EXPECT_EQ(field(log[i], "serial"), expected[i][1]);
    EXPECT_EQ(field(log[i], "result"), expected[i][2]);
    EXPECT_EQ(field(log[i], "run"), field(log[0], "run")) << "one run";
  }
  const std::vector<std::string> results = lines_starting(r.err, "Result: ");
  ASSERT_EQ(results.size(), 3u) << r.err;
  const std::string why =
      "1 failed byte, the first at address 7ff0; 1 verify difference, the first at address 7ff0";
  EXPECT_TRUE(results[0].ends_with(": OK")) << results[0];
  EXPECT_TRUE(results[1].ends_with(": FAILED: " + why)) << results[1];
  EXPECT_TRUE(results[2].ends_with(": OK")) << results[2];
  EXPECT_EQ(lines_starting(r.err, "3 parts: "),
            std::vector<std::string>{"3 parts: 2 OK, 1 FAILED (part 2: " + why + ")"})
      << r.err;
  EXPECT_TRUE(r.err.ends_with("7ff0)\n")) << "the summary comes last";
}

TEST_F(RepeatRun, TheOperatorStopsTheRunOrItStopsAfterNParts) {
  struct Case {
    const char* repeat;
    std::vector<std::string> answers;
    std::size_t parts;
    std::size_t asked;
  };
  const std::vector<Case> cases = {
      {"--repeat", {"", "", "q"}, 3, 3},
      {"--repeat", {"q"}, 1, 1},
      {"--repeat", {"", "maybe", " q"}, 2, 3},
      {"--repeat", {""}, 2, 2},  // the terminal closed at the second question
      {"--repeat=2", {"", "", ""}, 2, 1},
      {"--repeat=1", {""}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.repeat) + " after " + std::to_string(c.answers.size()));
    std::filesystem::remove(ws_.path() / "jobs.jsonl");
    std::filesystem::remove(ws_.path() / "next.txt");
    for (int p = 1; p <= 4; ++p)
      std::filesystem::remove(ws_.path() / ("part00" + std::to_string(p) + ".img"));
    const RunResult r = run(with(kJob, c.repeat), c.answers);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.questions.size(), c.asked);
    EXPECT_EQ(log_lines().size(), c.parts);
    EXPECT_EQ(lines_starting(r.err, "Result: ").size(), c.parts);
    EXPECT_EQ(read("next.txt"), std::to_string(100 + c.parts) + "\n");
    EXPECT_TRUE(exists("part00" + std::to_string(c.parts) + ".img"));
    EXPECT_FALSE(exists("part00" + std::to_string(c.parts + 1) + ".img"));
    const std::string summary = std::to_string(c.parts) + (c.parts == 1 ? " part: " : " parts: ") +
                                std::to_string(c.parts) + " OK\n";
    EXPECT_TRUE(r.err.ends_with(summary)) << r.err;
  }
}

// Without a terminal nothing is powered, nothing is logged; a usage error of
// the first part asks for no second one.
TEST_F(RepeatRun, NoTerminalOrAUsageErrorStopsBeforeTheNextPart) {
  const RunResult none = run(with(kJob, "--repeat=3"), {}, false);
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.port_accesses, 0u);
  EXPECT_FALSE(exists("jobs.jsonl"));
  EXPECT_FALSE(exists("part001.img"));
  EXPECT_NE(none.err.find("option '--repeat' asks for each next part on the terminal"),
            std::string::npos)
      << none.err;

  const RunResult usage = run({"--batch", "--repeat", "--write=pattern27256.hex"}, {"", ""});
  EXPECT_EQ(usage.status, 2) << usage.err;
  EXPECT_TRUE(usage.questions.empty());
  EXPECT_EQ(usage.port_accesses, 0u);

  // The second part's number no longer fits its format, or there is none
  // past ffffffff: refused before that part is powered, and no third part
  // is asked for.
  const struct {
    const char* serial;
    const char* file;  // the serial file's number before the run; nullptr: no file
    const char* why;
  } used_up[] = {
      {"--serial=7ffe,ffff,1,le16", nullptr, "--serial: the number 10000 does not fit its format"},
      {"--serial=7ffc,0,1,le32", "FFFFFFFF\n",
       "--serial: the numbers are used up: the last one was ffffffff"},
  };
  for (const auto& c : used_up) {
    SCOPED_TRACE(c.serial);
    std::filesystem::remove(ws_.path() / "jobs.jsonl");
    std::filesystem::remove(ws_.path() / "part001.img");
    std::vector<std::string> args = {"--batch",         "--repeat", "--write=pattern27256.hex",
                                     "--device=27C256", c.serial,   "--log=jobs.jsonl"};
    if (c.file) {
      std::ofstream(ws_.path() / "next.txt") << c.file;
      args.emplace_back("--serial-file=next.txt");
    }
    const RunResult full = run(args, {"", "", ""});
    EXPECT_EQ(full.status, 2) << full.err;
    EXPECT_EQ(full.questions.size(), 1u);
    ASSERT_EQ(log_lines().size(), 2u);
    // Past ffffffff the refused part's record names no number.
    if (c.file) {
      EXPECT_EQ(field(log_lines()[1], "serial"), "");
    }
    EXPECT_FALSE(exists("part002.img"));
    EXPECT_TRUE(
        full.err.ends_with(std::string("2 parts: 1 OK, 1 FAILED (part 2: ") + c.why + ")\n"))
        << full.err;
  }
}

}  // namespace
}  // namespace rw

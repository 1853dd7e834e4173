// The built romwriter_tty in a production run on a real pseudo-terminal: the
// questions between parts come on the controlling terminal and are answered
// there while standard input holds a "q" that must never be read; without a
// controlling terminal --repeat is refused before anything is powered. The
// README's Makefile and jq line, run as they stand.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tty/tty_run.h"

namespace rw {
namespace {

using Clock = std::chrono::steady_clock;

struct PtyRun {
  std::string terminal;  // everything the program wrote on its terminal
  std::string out;
  std::string err;
  int status = -1;  // -1: killed at the bound
};

// Runs command (its first word found on PATH) in ws with its controlling
// terminal on a pseudo-terminal (or, own_terminal false, in a session of its
// own without one), standard input from .stdin holding a "q" that no one
// may read, env added to its environment. The k-th question on the
// terminal is answered with answers[k - 1] as typed, past them with RETURN.
// The whole run is bounded at 10 s.
PtyRun run_on_pty(const test::Workspace& ws, const std::vector<std::string>& command,
                  const std::vector<std::string>& env, bool own_terminal = true,
                  const std::vector<std::string>& answers = {}) {
  ws.write(".stdin", "q\n");
  int master = -1;
  const pid_t pid = own_terminal ? forkpty(&master, nullptr, nullptr, nullptr) : fork();
  if (pid < 0) return {};
  if (pid == 0) {
    if (!own_terminal) setsid();
    if (chdir(ws.dir.c_str()) != 0) _exit(126);
    const int in = open(".stdin", O_RDONLY);
    const int out = open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    unsetenv("ROMW_BOARD");
    for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    for (const auto& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  PtyRun r;
  const std::string question = "(q RETURN to stop) ";
  std::size_t answered = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  int wstatus = 0;
  bool exited = false;
  while (!exited && Clock::now() < deadline) {
    if (master >= 0) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) {
        char buf[512];
        const ssize_t n = read(master, buf, sizeof buf);
        if (n > 0) r.terminal.append(buf, static_cast<std::size_t>(n));
      }
      std::size_t asked = 0;
      for (std::size_t at = r.terminal.find(question); at != std::string::npos;
           at = r.terminal.find(question, at + 1))
        ++asked;
      for (; answered < asked; ++answered) {
        const std::string typed = answered < answers.size() ? answers[answered] : "\r";
        if (write(master, typed.data(), typed.size()) < 0) break;
      }
    } else {
      usleep(20000);
    }
    exited = waitpid(pid, &wstatus, WNOHANG) == pid;
  }
  if (!exited) {
    kill(pid, SIGKILL);
    waitpid(pid, &wstatus, 0);
  } else if (WIFEXITED(wstatus)) {
    r.status = WEXITSTATUS(wstatus);
  }
  if (master >= 0) close(master);
  r.out = ws.read(".stdout");
  r.err = ws.read(".stderr");
  return r;
}

const std::string kProgram = std::string(ROMW_BINARY_DIR) + "/tty/romwriter_tty";

// The text of a field inside an object of a JSON line: ("programmed",
// "crc32") or, with object empty, a field of the record itself.
std::string field(const std::string& line, const std::string& object, const std::string& key) {
  std::size_t at = 0;
  if (!object.empty()) {
    at = line.find("\"" + object + "\":{");
    if (at == std::string::npos) return {};
  }
  const std::size_t k = line.find("\"" + key + "\":", at);
  if (k == std::string::npos) return {};
  std::size_t from = k + key.size() + 3;
  std::size_t to = from;
  if (line[from] == '"') {
    to = line.find('"', ++from);
  } else {
    while (to < line.size() && line[to] != ',' && line[to] != '}') ++to;
  }
  return line.substr(from, to - from);
}

// 2026-12-21T15:20:41.123Z
bool iso_with_ms(const std::string& t) {
  if (t.size() != 24 || t[10] != 'T' || t[19] != '.' || t[23] != 'Z') return false;
  for (const std::size_t i : {20u, 21u, 22u})
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}

const std::vector<std::string> kJob = {kProgram,
                                       "--batch",
                                       "--repeat=3",
                                       "--write=pattern27256.hex",
                                       "--device=27C256",
                                       "--serial=7ff0,100,1,le32",
                                       "--serial-file=next.txt",
                                       "--log=jobs.jsonl"};

TEST(RepeatOnATerminal, ThreePartsTheSecondStuckAskedOnTheTerminalNotOnStandardInput) {
  test::Workspace ws;
  const PtyRun r = run_on_pty(ws, kJob, {"ROMW_SIM=image=part%03d.img,stuck=7ff0:ff@2"});
  ASSERT_EQ(r.status, 1) << r.err << "\nterminal:\n" << r.terminal;
  EXPECT_NE(r.terminal.find("Part 1 done: OK. Insert the next part and press RETURN"),
            std::string::npos)
      << r.terminal;
  EXPECT_NE(r.terminal.find("Part 2 done: FAILED. Insert the next part"), std::string::npos);
  EXPECT_EQ(r.terminal.find("Part 3 done"), std::string::npos) << "no question after the last";
  EXPECT_EQ(r.terminal.find("Result:"), std::string::npos) << "the reports stay on standard error";
  EXPECT_EQ(ws.read("part001.img").substr(0x7FF0, 4), std::string("\x00\x01\x00\x00", 4));
  EXPECT_EQ(ws.read("part003.img").substr(0x7FF0, 4), std::string("\x01\x01\x00\x00", 4));
  EXPECT_EQ(ws.read("next.txt"), "102\n");
  EXPECT_NE(r.err.find("\n3 parts: 2 OK, 1 FAILED (part 2: "), std::string::npos) << r.err;

  std::istringstream log(ws.read("jobs.jsonl"));
  std::vector<std::string> records;
  for (std::string l; std::getline(log, l);) records.push_back(l);
  ASSERT_EQ(records.size(), 3u);
  const std::vector<std::string> results = {"OK", "FAILED", "OK"};
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::string& rec = records[i];
    SCOPED_TRACE(rec);
    EXPECT_EQ(field(rec, "", "part"), std::to_string(i + 1));
    EXPECT_EQ(field(rec, "", "result"), results[i]);
    const std::string start = field(rec, "", "start");
    const std::string end = field(rec, "", "end");
    EXPECT_TRUE(iso_with_ms(start)) << start;
    EXPECT_TRUE(iso_with_ms(end)) << end;
    EXPECT_LE(start, end);
    const std::string programmed = field(rec, "programmed", "crc32");
    ASSERT_FALSE(programmed.empty());
    if (results[i] == "OK") {
      EXPECT_EQ(field(rec, "part_read", "crc32"), programmed);
    } else {
      EXPECT_NE(field(rec, "part_read", "crc32"), programmed);
    }
  }
  EXPECT_LE(field(records[0], "", "end"), field(records[1], "", "start"));
}

TEST(RepeatOnATerminal, WithoutAControllingTerminalNothingIsPowered) {
  test::Workspace ws;
  const PtyRun r = run_on_pty(ws, kJob, {"ROMW_SIM=image=part%03d.img"}, false);
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("option '--repeat' asks for each next part on the terminal"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(ws.exists("part001.img"));
  EXPECT_FALSE(ws.exists("jobs.jsonl"));
  EXPECT_FALSE(ws.exists("next.txt"));
}

// Ctrl-C at the question ends the run there: no further part is powered,
// the summary counts the parts done.
TEST(RepeatOnATerminal, CtrlCAtTheQuestionStopsTheRun) {
  test::Workspace ws;
  std::vector<std::string> job = kJob;
  job[2] = "--repeat";
  const PtyRun r = run_on_pty(ws, job, {"ROMW_SIM=image=part%03d.img"}, true, {"\x03"});
  EXPECT_NE(r.status, -1) << "still waiting after Ctrl-C\n" << r.terminal;
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(ws.exists("part001.img"));
  EXPECT_FALSE(ws.exists("part002.img"));
  EXPECT_TRUE(r.err.ends_with("1 part: 1 OK\n")) << r.err;
  EXPECT_EQ(ws.read("next.txt"), "101\n");
}

// The text of one block of the README's section on a production line that
// follows the line `opening` ("```make"), without its fence.
std::string readme_block(const std::string& opening) {
  std::ifstream f(std::string(ROMW_SOURCE_DIR) + "/README.md");
  const std::string readme{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  const std::size_t section = readme.find("\n## On a production line\n");
  if (section == std::string::npos) return {};
  const std::size_t end = readme.find("\n## ", section + 1);
  const std::size_t open = readme.find("\n" + opening + "\n", section);
  if (open == std::string::npos || open > end) return {};
  const std::size_t from = open + opening.size() + 2;
  return readme.substr(from, readme.find("\n```", from) + 1 - from);
}

// The README's Makefile burns parts on a terminal, and its jq line lists
// the one that failed from the log the program wrote.
TEST(ProductionLineReadme, TheMakefileBurnsAndTheJqLineListsTheFailedPart) {
  if (std::system("command -v make >/dev/null 2>&1 && command -v jq >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "make or jq is not installed";
  const std::string makefile = readme_block("```make");
  const std::string jq = readme_block("```sh");
  ASSERT_NE(makefile.find("burn:"), std::string::npos) << makefile;
  ASSERT_TRUE(jq.starts_with("jq ")) << jq;
  test::Workspace ws;
  ws.write("Makefile", makefile);
  const char* path = std::getenv("PATH");
  const PtyRun r = run_on_pty(ws, {"make", "burn", "LANE=G1"},
                              {"PATH=" + std::string(ROMW_BINARY_DIR) +
                                   "/tty:" + (path != nullptr ? path : "/usr/bin:/bin"),
                               "ROMW_SIM=image=part%03d.img,stuck=1ff0:ff@2"},
                              true, {"\r", "\r", "q\r"});
  EXPECT_EQ(r.status, 2) << "make reports the failed part\n" << r.err << r.out << r.terminal;
  EXPECT_NE(r.err.find("3 parts: 2 OK, 1 FAILED (part 2: "), std::string::npos) << r.err;
  EXPECT_EQ(ws.read("serial-G1.txt"), "102\n");

  const std::string listed = ws.path(".listed").string();
  ASSERT_EQ(std::system(("cd '" + ws.dir.string() + "' && " + jq.substr(0, jq.size() - 1) + " > '" +
                         listed + "'")
                            .c_str()),
            0);
  const std::string out = ws.read(".listed");
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_NE(out.find("Z part 2 serial 257 lane G1: 1 failed byte, the first at address 1ff0"),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace rw

// Two romwriters on one ROM.CFG, as built programs: both device editors'
// Adds survive when they run at once, and a program that holds the
// catalogue's lock (a flock on the directory of ROM.CFG) makes romwriter
// refuse its change after its bounded wait, writing nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "fault_fixture.h"
#include "program_run.h"
#include "support/lock_holder.h"

namespace rw {
namespace {

using test::have_romwriter;
using test::kScreen;
using test::ProgramRun;
using test::Workspace;

bool contains(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

std::string add_keys(const std::string& name) {
  return "A" + name + "{enter}{enter}{enter}{enter}{enter}{enter}15{enter}{enter}{enter}{esc}";
}

// The record count of a ROM.CFG (line 11, columns 7-9).
int count_of(const std::string& cfg) { return std::stoi(cfg.substr(10 * 66 + 6, 3)); }

TEST(CatalogueLockE2e, TwoRomwritersAddingAtOnceBothKeepTheirDevices) {
  if (!have_romwriter()) GTEST_SKIP() << "romwriter is not built";
  for (int trial = 0; trial < 10; ++trial) {
    SCOPED_TRACE(trial);
    Workspace ws;
    const int before = count_of(ws.read("ROM.CFG"));
    pid_t pids[2];
    for (int k = 0; k < 2; ++k) {
      pids[k] = ::fork();
      ASSERT_GE(pids[k], 0);
      if (pids[k] == 0) {
        // Each run from a process of its own: its files of standard input
        // and output are named after that process.
        const ProgramRun r = test::run_program(kScreen, ws.dir, {"-MRD", "-Q"},
                                               add_keys(k == 0 ? "RUN-A" : "RUN-B"), {});
        _exit(r.status == 0 ? 0 : 1);
      }
    }
    for (const pid_t pid : pids) {
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::string cfg = ws.read("ROM.CFG");
    EXPECT_EQ(count_of(cfg), before + 2);
    EXPECT_TRUE(contains(cfg, "RUN-A")) << cfg;
    EXPECT_TRUE(contains(cfg, "RUN-B")) << cfg;
  }
}

TEST(CatalogueLockE2e, RomwriterRefusesItsChangeWhileAnotherProgramHoldsTheLock) {
  if (!have_romwriter()) GTEST_SKIP() << "romwriter is not built";
  Workspace ws;
  const std::string before = ws.read("ROM.CFG");
  const std::string dir = ws.dir.string();
  test::LockHolder holder([&dir] { return test::take_flock(dir.c_str()); }, 12000);
  ASSERT_TRUE(holder.taken());
  const auto start = std::chrono::steady_clock::now();
  // The Add, then the job values at the end: two changes, two waits.
  const ProgramRun r =
      test::run_program(kScreen, ws.dir, {"-MRD", "-Q"}, add_keys("RUN-A"), {"ROMW_DUMP=every"});
  const double took_s =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  holder.release();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ws.read("ROM.CFG"), before);
  EXPECT_TRUE(contains(r.out, "ROM.CFG is in use by another romwriter: nothing was changed"));
  EXPECT_TRUE(contains(r.err, ": ROM.CFG is in use by another romwriter\n")) << r.err;
  EXPECT_GE(took_s, 3.8);
  EXPECT_LT(took_s, 9.0);  // two bounded waits, well before the holder lets go
}

}  // namespace
}  // namespace rw

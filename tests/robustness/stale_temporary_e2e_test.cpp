// The temporary files that a run killed half way (SIGKILL, a power cut)
// leaves beside its write file: their names hold the host and the process
// id of their creator, and a later run that replaces the same file on the
// same host removes those whose creator no longer runs, and says so once.
// Files of a process that still runs, of another host, and links stay.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fault_fixture.h"
#include "program_run.h"

namespace rw {
namespace {

namespace fs = std::filesystem;
using test::kTty;
using test::ProgramRun;
using test::Workspace;

std::string host() {
  char h[256] = {};
  ::gethostname(h, sizeof h - 1);
  return h;
}

// A process id that no process has now: a child that has ended.
pid_t ended_pid() {
  const pid_t pid = ::fork();
  if (pid == 0) _exit(0);
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  return pid;
}

std::vector<std::string> leftovers(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("OUT.BIN.") && name.ends_with(".tmp")) found.push_back(name);
  }
  return found;
}

std::size_t count_of(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

const std::vector<std::string> kRead = {"--batch", "-R27C256", "-MR", "-U1", "-VOUT.BIN",
                                        "-LA",     "-X0",      "-Y",  "-Z0"};

TEST(StaleTemporaryE2e, ARunKilledHalfWayLeavesANameThatALaterRunRemoves) {
  Workspace ws;
  ws.write("SOCKET.BIN", test::image_bytes(0x8000, 4));
  const std::vector<std::string> env = {"ROMW_SIM=image=SOCKET.BIN"};
  std::vector<std::string> killed_env = env;
  killed_env.emplace_back("ROMW_WRITE_FAULT=kill:2");  // after the first write, before the sync
  const ProgramRun killed = test::run_program(kTty, ws.dir, kRead, "", killed_env);
  ASSERT_TRUE(killed.killed);
  const std::vector<std::string> left = leftovers(ws.dir);
  ASSERT_EQ(left.size(), 1u);
  const std::string prefix = "OUT.BIN." + host() + ".";
  ASSERT_TRUE(left[0].starts_with(prefix)) << left[0];
  const std::string rest = left[0].substr(prefix.size());  // PID.XXXXXX.tmp
  ASSERT_NE(rest.find('.'), std::string::npos);
  EXPECT_GT(std::stol(rest.substr(0, rest.find('.'))), 0) << left[0];

  const ProgramRun later = test::run_program(kTty, ws.dir, kRead, "", env);
  EXPECT_EQ(later.status, 0) << later.err;
  EXPECT_TRUE(leftovers(ws.dir).empty());
  EXPECT_EQ(count_of(later.err,
                     "OUT.BIN: removed what runs that ended unfinished left beside it: " + left[0] +
                         "\n"),
            1u)
      << later.err;
  EXPECT_TRUE(ws.read("OUT.BIN") == ws.read("SOCKET.BIN"));
}

TEST(StaleTemporaryE2e, OnlyRegularFilesOfEndedRunsOnThisHostAreRemoved) {
  Workspace ws;
  const std::string h = host();
  struct Planted {
    std::string name;
    bool link;
    bool removed;
  };
  const std::string dead = std::to_string(ended_pid());
  const std::string alive = std::to_string(::getpid());
  const std::vector<Planted> planted = {
      {"OUT.BIN." + h + "." + dead + ".0a1b2c.tmp", false, true},
      {"OUT.BIN." + h + "." + dead + ".0a1b2d.tmp", false, true},
      {"OUT.BIN." + h + "." + alive + ".0a1b2c.tmp", false, false},  // its creator still runs
      {"OUT.BIN.another-host." + dead + ".0a1b2c.tmp", false, false},
      {"OUT.BIN." + h + "." + dead + ".0a1b2e.tmp", true, false},  // a link is never removed
      {"OUT.BIN." + h + "." + dead + ".tmp", false, false},        // not a name of ours
      {"OTHER.BIN." + h + "." + dead + ".0a1b2c.tmp", false, false},
  };
  for (const Planted& p : planted) {
    if (p.link) {
      fs::create_symlink("SOCKET.BIN", ws.path(p.name));
    } else {
      ws.write(p.name, "left");
    }
  }
  const ProgramRun r = test::run_program(kTty, ws.dir, kRead, "", {});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(count_of(r.err, "removed what runs that ended unfinished"), 1u) << r.err;
  for (const Planted& p : planted) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(fs::exists(fs::symlink_status(ws.path(p.name))), !p.removed);
    EXPECT_EQ(count_of(r.err, " " + p.name), p.removed ? 1u : 0u) << r.err;
  }
}

}  // namespace
}  // namespace rw

// Two runs at once on one simulated part or on the real board: a second
// process holds the lock (the lock alone, never real ports), and the
// program must refuse before it powers anything, naming the holder, and
// leave the part's image as it was. Once the holder has gone, the lock has
// gone with it.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "core/base/files/process_lock.h"
#include "fault_fixture.h"
#include "platform/board/ioport_board.h"
#include "program_run.h"
#include "support/lock_holder.h"

namespace rw {
namespace {

using test::kTty;
using test::ProgramRun;
using test::Workspace;

bool contains(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

struct LockCase {
  const char* what;
  std::function<std::string(const Workspace&)> lock_name;
  std::vector<std::string> env;
  std::vector<std::string> args;
  int status;
  const char* says;  // followed by " (process PID)"
  int status_after;  // the same run once the holder has gone
};

const std::vector<std::string> kWrite = {"-R27C256", "-MW", "-S1", "-TIN.BIN",
                                         "-LA",      "-X0", "-Y",  "-Z0"};

std::vector<std::string> batch(std::vector<std::string> args) {
  args.insert(args.begin(), "--batch");
  return args;
}

std::vector<std::string> letters(std::vector<std::string> args) {
  args.emplace_back("-C");
  args.emplace_back("-Q");
  return args;
}

TEST(TwoRunsE2e, ASecondRunIsRefusedWhileAnotherProcessHoldsThePartOrTheBoard) {
  // A network name space of this test's own: the locks' names are in it,
  // so that no other program on the host can meet them.
  if (::unshare(CLONE_NEWNET) != 0) GTEST_SKIP() << "needs root for a name space of its own";
  const auto part = [](const Workspace& ws) {
    return file_lock_name("part", (ws.dir / "SOCKET.BIN").string());
  };
  const auto board = [](const Workspace&) { return std::string(kBoardLockName); };
  const std::vector<LockCase> cases = {
      {"a Write of the simulated part (batch)",
       part,
       {"ROMW_SIM=image=SOCKET.BIN erase=1"},
       batch(kWrite),
       1,
       "ROMW_SIM: the image file SOCKET.BIN: the part is in use by another run",
       0},
      {"a Write of the simulated part (line mode)",
       part,
       {"ROMW_SIM=image=SOCKET.BIN erase=1"},
       letters(kWrite),
       0,
       "the part is in use by another run",
       5},
      {"the real board (batch): refused before the first port access",
       board,
       {"ROMW_BOARD=ioport"},
       batch(kWrite),
       2,
       "ROMW_BOARD=ioport: the board is in use by another romwriter",
       -1},
      {"the real board (line mode)",
       board,
       {"ROMW_BOARD=ioport"},
       letters(kWrite),
       1,
       "ROMW_BOARD=ioport: the board is in use by another romwriter",
       -1},
  };
  const std::string erased(0x8000, '\xff');
  for (const LockCase& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace ws;
    ws.write("IN.BIN", test::image_bytes(0x8000, 5));
    ws.write("SOCKET.BIN", erased);
    // Another process holds the lock called that name, 20 s at most.
    const std::string name = c.lock_name(ws);
    test::LockHolder holder(
        [&name] {
          auto* lock = new ProcessLock;  // held until that process ends
          return lock->take(name);
        },
        20000);
    ASSERT_TRUE(holder.taken());
    const ProgramRun r = test::run_program(kTty, ws.dir, c.args, "", c.env);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_TRUE(
        contains(r.err, c.says + std::string(" (process ") + std::to_string(holder.pid()) + ")"))
        << r.err;
    EXPECT_TRUE(ws.read("SOCKET.BIN") == erased) << "the part was written";
    holder.release();
    if (c.status_after < 0) continue;  // the real board is not driven here
    const ProgramRun after = test::run_program(kTty, ws.dir, c.args, "", c.env);
    EXPECT_EQ(after.status, c.status_after) << after.err;
    EXPECT_TRUE(ws.read("SOCKET.BIN") == ws.read("IN.BIN"));
  }
}

}  // namespace
}  // namespace rw

// The terminal of romwriter closed under it (a window closed, an ssh link
// lost) while it waits for a key: the program ends as Quit ends it, the job
// values saved into ROM.CFG, status 0, whichever comes first of the
// hang-up signal and the end of the terminal's input. Each kind of wait is
// hung up many times, on a pseudo-terminal that the test closes, and once
// in tmux with kill-session and kill-server.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "program_fixture.h"
#include "support/tmux_session.h"

namespace rw {
namespace {

const std::string kProgram = std::string(ROMW_BINARY_DIR) + "/fullscreen/romwriter";

// The job of every trial: it differs from the bundled ROM.CFG's saved job
// (Intel hex 32 medium, its file name, a window), so that a saved job shows.
const std::vector<std::string> kJob = {"-R27C256", "-S5",   "-TJOB.HEX", "-LA",
                                       "-X10",     "-Y100", "-Z20"};

struct Ended {
  int status = -1;  // exit status; -1 when it did not exit normally
  int signal = 0;   // the signal that ended it, if one did
  bool seen = false;
  std::string shown;  // what it wrote to the terminal
};

// A text the program shows at a wait, and the keys typed there.
struct Step {
  std::string text;
  std::string keys;
};

// Runs romwriter with `extra` options in ws on a fresh pseudo-terminal (its
// controlling terminal, 80 x 25). At each step it waits up to 5 s for the
// text on the terminal and types the keys, one at a time after a pause;
// after the last step it closes the terminal when hang_up. Then it waits up
// to 5 s for the program to end.
Ended run_on_pty(const test::ScreenWorkspace& ws, const std::vector<std::string>& extra,
                 const std::vector<Step>& steps, bool hang_up) {
  Ended e;
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return e;
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  ::ioctl(master, TIOCSWINSZ, &size);
  const std::string slave = ::ptsname(master);
  std::vector<std::string> args = kJob;
  args.insert(args.end(), extra.begin(), extra.end());
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setsid();
    const int tty = ::open(slave.c_str(), O_RDWR);  // the controlling terminal
    if (tty < 0 || ::chdir(ws.dir.c_str()) != 0) ::_exit(126);
    ::dup2(tty, 0);
    ::dup2(tty, 1);
    ::dup2(tty, 2);
    ::close(master);
    ::setenv("ROMW_SIM", "image=SOCKET.BIN", 1);
    ::setenv("TERM", "xterm", 1);
    ::setenv("LANG", "C.UTF-8", 1);
    ::unsetenv("ROMW_KEYS");
    std::vector<char*> argv{const_cast<char*>(kProgram.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(kProgram.c_str(), argv.data());
    ::_exit(127);
  }
  std::size_t from = 0;
  for (const Step& step : steps) {
    e.seen = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!e.seen && std::chrono::steady_clock::now() < until) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0) {
        char buf[4096];
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) break;
        e.shown.append(buf, static_cast<std::size_t>(n));
        const std::size_t at = e.shown.find(step.text, from);
        e.seen = at != std::string::npos;
        if (e.seen) from = at + step.text.size();
      }
    }
    if (!e.seen) break;
    for (char c : step.keys) {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      if (::write(master, &c, 1) != 1) break;
    }
  }
  if (hang_up) ::close(master);
  int wstatus = 0;
  bool exited = false;
  for (int polls = 0; polls < 2500 && !exited; ++polls) {
    exited = ::waitpid(pid, &wstatus, WNOHANG) == pid;
    if (!exited) {
      if (!hang_up) {  // keep the terminal read, so that its output never stalls
        char buf[4096];
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, 0) > 0 && ::read(master, buf, sizeof buf) > 0) continue;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  if (!exited) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &wstatus, 0);
  }
  if (!hang_up) ::close(master);
  e.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  e.signal = WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : 0;
  return e;
}

struct Wait {
  const char* what;
  std::vector<std::string> options;  // beyond the job
  std::vector<Step> steps;           // up to the wait, whose text is last
};

TEST(HangUp, AtEveryKindOfKeyWaitTheJobIsSavedAndTheStatusIsZero) {
  const Wait waits[] = {
      {"the exec-mode menu", {}, {{"Exec mode input", ""}}},
      {"the pause after an operation",
       {"-ME"},
       {{"Erase check ok?", "\r"}, {"Command message", ""}}},
      {"a confirmation", {"-MW"}, {{"Write command ok?", ""}}},
      {"a value field", {"-MWR"}, {{"Address", ""}}},
  };
  // ROM.CFG as Quit leaves it, the same job typed from the menu: Ctrl-C there.
  std::string saved;
  {
    test::ScreenWorkspace ws;
    const Ended quit = run_on_pty(ws, {}, {{"Exec mode input", "\x03"}}, false);
    ASSERT_TRUE(quit.seen) << quit.shown;
    ASSERT_EQ(quit.status, 0);
    saved = ws.read("ROM.CFG");
    ASSERT_NE(saved, test::ScreenWorkspace().read("ROM.CFG")) << "the job shows in ROM.CFG";
  }
  constexpr int kTrials = 12;
  for (const Wait& w : waits) {
    for (int trial = 0; trial < kTrials; ++trial) {
      SCOPED_TRACE(std::string(w.what) + ", trial " + std::to_string(trial));
      test::ScreenWorkspace ws;
      const Ended e = run_on_pty(ws, w.options, w.steps, true);
      ASSERT_TRUE(e.seen) << e.shown;
      EXPECT_EQ(e.signal, 0);
      EXPECT_EQ(e.status, 0);
      EXPECT_EQ(ws.read("ROM.CFG"), saved);
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// tmux closing the terminal: the session killed, and the whole server.
TEST(HangUp, TmuxKillSessionAndKillServerSaveTheJob) {
  if (!test::TmuxSession::available())
    GTEST_SKIP() << "NOTICE: tmux is not installed (scripts/test installs it with apt-get): the "
                    "hang-up test in tmux does not run";
  std::string saved;
  {
    test::ScreenWorkspace ws;
    const Ended quit = run_on_pty(ws, {}, {{"Exec mode input", "\x03"}}, false);
    ASSERT_EQ(quit.status, 0);
    saved = ws.read("ROM.CFG");
  }
  for (const char* how : {"kill-session -t t", "kill-server"}) {
    for (const char* at : {"", "-ME"}) {
      SCOPED_TRACE(std::string(how) + (*at != '\0' ? " at the pause" : " at the menu"));
      test::ScreenWorkspace ws;
      std::string command = "cd " + ws.dir.string() + " && ROMW_SIM=image=SOCKET.BIN " + kProgram;
      for (const auto& a : kJob) command += " " + a;
      command += std::string(" ") + at;
      test::TmuxSession tmux(command);
      if (*at != '\0') {
        ASSERT_TRUE(tmux.wait_for("Erase check ok?")) << tmux.screen();
        tmux.keys("Enter");
      }
      ASSERT_TRUE(tmux.wait_for(*at != '\0' ? "Command message" : "Exec mode input"))
          << tmux.screen();
      tmux.command(how);
      // The program saves the job on its way out: wait for it to be gone.
      for (int i = 0; i < 250 && ws.read("ROM.CFG") != saved; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      EXPECT_EQ(ws.read("ROM.CFG"), saved);
    }
  }
}

}  // namespace
}  // namespace rw

#include "platform/terminal/raw_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "core/base/services/program_exit.h"
#include "platform/terminal/terminal_display.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/terminal_session.h"
#include "platform/terminal/text_vram.h"

namespace rw {
namespace {

// A pseudo-terminal: the program side (slave) and the terminal side (master).
struct Pty {
  int master = -1;
  int slave = -1;
  Pty() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
    slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    ::ioctl(master, TIOCSWINSZ, &ws);
  }
  ~Pty() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
  // What the program wrote to the terminal so far.
  std::string drain() {
    std::string out;
    char buf[4096];
    pollfd p{master, POLLIN, 0};
    while (::poll(&p, 1, 50) > 0) {
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
  }
  tcflag_t lflag() const {
    termios t{};
    ::tcgetattr(slave, &t);
    return t.c_lflag;
  }
};

constexpr tcflag_t cooked = ECHO | ICANON | ISIG;

TEST(RawTerminal, RawWhileAliveRestoredAfter) {
  Pty pty;
  ASSERT_GE(pty.slave, 0);
  ASSERT_EQ(pty.lflag() & cooked, cooked);
  {
    RawTerminal raw(pty.slave, pty.slave);
    EXPECT_TRUE(raw.active());
    EXPECT_EQ(pty.lflag() & cooked, 0u);
    EXPECT_EQ(pty.drain(), "\x1b[?1049h");
  }
  EXPECT_EQ(pty.lflag() & cooked, cooked);
  EXPECT_EQ(pty.drain(), "\x1b[0m\x1b[?25h\x1b[?1049l");
}

TEST(RawTerminal, RestoredWhenTheProgramEndsThroughProgramExit) {
  Pty pty;
  int status = 0;
  try {
    RawTerminal raw(pty.slave, pty.slave);
    program_exit(3);
  } catch (const ProgramExit& e) {
    status = e.status;
  }
  EXPECT_EQ(status, 3);
  EXPECT_EQ(pty.lflag() & cooked, cooked);
}

TEST(RawTerminal, RestoredBeforeAFatalSignalTakesItsCourse) {
  for (int sig : {SIGTERM, SIGHUP, SIGSEGV}) {
    Pty pty;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      RawTerminal raw(pty.slave, pty.slave);
      std::raise(sig);
      ::_exit(0);
    }
    int wstatus = 0;
    ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
    EXPECT_TRUE(WIFSIGNALED(wstatus)) << sig;
    if (WIFSIGNALED(wstatus)) {
      EXPECT_EQ(WTERMSIG(wstatus), sig);
    }
    EXPECT_EQ(pty.lflag() & cooked, cooked) << sig;
    EXPECT_NE(pty.drain().find("\x1b[?1049l"), std::string::npos) << sig;
  }
}

// A Ctrl-C typed while the program gives the terminal back: the alternate
// screen is left while the terminal is still raw (the Ctrl-C a byte), so
// the settings never come back with the screen still to leave. The output
// is held up (a terminal that does not read) until the Ctrl-C is typed.
TEST(RawTerminal, ACtrlCWhileLeavingFindsTheScreenLeftFirst) {
  Pty pty;
  ASSERT_GE(pty.slave, 0);
  const std::string name = ::ptsname(pty.master);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A session of its own with the terminal as its controlling terminal,
    // so that the terminal's Ctrl-C is a SIGINT to it once ISIG is back.
    ::setsid();
    const int tty = ::open(name.c_str(), O_RDWR);
    if (tty < 0) ::_exit(20);
    RawTerminal raw(tty, tty);
    if (!raw.active()) ::_exit(21);
    const int filler = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    char block[1024];
    std::memset(block, 'x', sizeof block);
    while (::write(filler, block, sizeof block) > 0) {
    }
    raw.restore();  // waits in its writes until the terminal reads
    ::_exit(0);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(::write(pty.master, "\x03", 1), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::string out;
  int wstatus = 0;
  for (int polls = 0; polls < 500; ++polls) {
    out += pty.drain();
    if (::waitpid(child, &wstatus, WNOHANG) == child) break;
  }
  out += pty.drain();
  EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0)
      << (WIFSIGNALED(wstatus) ? WTERMSIG(wstatus) : -1);
  EXPECT_TRUE(out.ends_with("\x1b[0m\x1b[?25h\x1b[?1049l")) << out.substr(out.size() - 40);
  EXPECT_EQ(pty.lflag() & cooked, cooked);
}

TEST(RawTerminal, RestoredWhenExitSkipsTheDestructor) {
  Pty pty;
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    static RawTerminal* leaked = new RawTerminal(pty.slave, pty.slave);
    (void)leaked;
    std::exit(4);
  }
  int wstatus = 0;
  ASSERT_EQ(::waitpid(child, &wstatus, 0), child);
  EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 4);
  EXPECT_EQ(pty.lflag() & cooked, cooked);
}

TEST(RawTerminal, NoTerminalNoChange) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  {
    RawTerminal raw(fds[0], fds[1]);
    EXPECT_FALSE(raw.active());
  }
  ::close(fds[1]);
  char c;
  EXPECT_EQ(::read(fds[0], &c, 1), 0);  // nothing was written
  ::close(fds[0]);
}

TEST(TerminalKeys, DecodesTypedKeysAndShowsTheScreenWhileWaiting) {
  Pty pty;
  RawTerminal raw(pty.slave, pty.slave);
  pty.drain();
  TextVram vram;
  vram.at(0, 0) = {'W', 0xE1};
  TerminalDisplay display(pty.slave);
  TerminalKeys keys(pty.slave, KeyDecoder(30));
  keys.on_wait([&] { display.present(vram); });
  ASSERT_EQ(::write(pty.master, "\x1b[Bx\r\x03\x7f", 7), 7);
  EXPECT_EQ(keys.get_key(), 0x0A);
  EXPECT_EQ(keys.get_key(), 'x');
  EXPECT_EQ(keys.get_key(), 0x0D);
  EXPECT_EQ(keys.get_key(), 0x03);
  EXPECT_EQ(keys.get_key(), 0x08);
  std::string shown = pty.drain();
  EXPECT_EQ(shown.substr(0, 11), "\x1b[0m\x1b[H\x1b[2J");
  EXPECT_NE(shown.find('W'), std::string::npos);
  ASSERT_EQ(::write(pty.master, "\x1b", 1), 1);
  EXPECT_EQ(keys.get_key(), 0x1B);  // after the timeout
  vram.at(1, 0) = {'Z', 0xE1};
  ASSERT_EQ(::write(pty.master, "q", 1), 1);
  EXPECT_EQ(keys.get_key(), 'q');
  EXPECT_EQ(pty.drain(), "\x1b[1;2H\x1b[0mZ\x1b[25;1H");
}

TEST(TerminalSession, ShowsTheScreenItIsGivenAndRestoresAtTheEnd) {
  Pty pty;
  TextVram vram;
  vram.at(3, 2) = {'Q', 0x41};
  {
    TerminalSession session(pty.slave, pty.slave);
    ASSERT_TRUE(session.active());
    session.show(vram);
    ASSERT_EQ(::write(pty.master, "\x1bOA", 3), 3);
    EXPECT_EQ(session.keys().get_key(), 0x0B);
    std::string shown = pty.drain();
    EXPECT_EQ(shown.substr(0, 8), "\x1b[?1049h");
    EXPECT_NE(shown.find("\x1b[3;1H   \x1b[0;31mQ\x1b[0m "), std::string::npos);
  }
  EXPECT_EQ(pty.lflag() & cooked, cooked);
}

// Keys typed before the program asks: dropped by discard_typed, except that
// a Ctrl-Z among them still stops the program (there, where it may).
TEST(TerminalKeys, DiscardDropsTheTypedKeysButNotASuspend) {
  Pty pty;
  RawTerminal raw(pty.slave, pty.slave);
  TerminalKeys keys(pty.slave, KeyDecoder(30));
  int suspended = 0;
  keys.on_suspend([&] { ++suspended; });
  // The bytes have reached the terminal's input (then the discard finds them).
  auto arrived = [&] {
    pollfd p{pty.slave, POLLIN, 0};
    return ::poll(&p, 1, 1000) == 1;
  };
  ASSERT_EQ(::write(pty.master, "\x1b[Bx\r", 5), 5);
  ASSERT_TRUE(arrived());
  keys.discard_typed();
  ASSERT_EQ(::write(pty.master, "a\x1a", 2), 2);
  ASSERT_TRUE(arrived());
  keys.discard_typed();
  EXPECT_EQ(suspended, 1);
  ASSERT_EQ(::write(pty.master, "q", 1), 1);
  EXPECT_EQ(keys.get_key(), 'q');  // the first key typed after the discard
}

// While an operation is watched, Ctrl-C or a lone ESC is a request to stop
// (an arrow key, whose sequence begins with ESC, is not); the other keys
// stay typed; a Ctrl-Z waits among them (no stop in mid-operation). Once
// the program waits for a key again, nothing typed is a stop.
TEST(TerminalKeys, CtrlCOrEscTypedDuringAWatchedOperationIsAStop) {
  struct Case {
    const char* typed;
    bool stop;
  };
  for (const Case& c :
       {Case{"\x03", true}, Case{"\x1b", true}, Case{"\x1b[A", false}, Case{"x\x1a", false}}) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.typed)));
    Pty pty;
    RawTerminal raw(pty.slave, pty.slave);
    TerminalKeys keys(pty.slave, KeyDecoder(30));
    int suspended = 0;
    keys.on_suspend([&] { ++suspended; });
    ASSERT_EQ(::write(pty.master, "k", 1), 1);
    EXPECT_EQ(keys.get_key(), 'k');
    keys.watch_for_stop();
    const auto n = static_cast<ssize_t>(std::strlen(c.typed));
    ASSERT_EQ(::write(pty.master, c.typed, static_cast<std::size_t>(n)), n);
    bool stop = false;
    for (int i = 0; i < 100 && !stop; ++i) {  // the ESC timeout, the look interval
      stop = keys.stop_typed();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(stop, c.stop);
    EXPECT_EQ(suspended, 0);
  }
  Pty pty;
  RawTerminal raw(pty.slave, pty.slave);
  TerminalKeys keys(pty.slave, KeyDecoder(30));
  ASSERT_EQ(::write(pty.master, "\x03", 1), 1);
  EXPECT_FALSE(keys.stop_typed());  // not watched
  EXPECT_EQ(keys.get_key(), 0x03);  // a key as any other
}

// While the screen is not shown, typed keys are held back and handed out in
// order once it is; a Ctrl-C then ends the program (status 0).
TEST(TerminalKeys, KeysWaitWhileTheScreenIsNotShown) {
  Pty pty;
  RawTerminal raw(pty.slave, pty.slave);
  TerminalKeys keys(pty.slave, KeyDecoder(30));
  int asked = 0;
  keys.shown_when([&] { return ++asked > 1; });
  ASSERT_EQ(::write(pty.master, "1\r", 2), 2);
  EXPECT_EQ(keys.get_key(), '1');
  EXPECT_GT(asked, 1);
  EXPECT_EQ(keys.get_key(), 0x0D);

  keys.shown_when([] { return false; });
  ASSERT_EQ(::write(pty.master, "5\x03", 2), 2);
  int status = -1;
  try {
    keys.get_key();
  } catch (const ProgramExit& e) {
    status = e.status;
  }
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(keys.stop_typed());  // the program leaves as after a stop
}

// The end of the input (a hang-up reads as one) ends the program as a
// request to stop does: status 0, and the stop is seen, so that the program
// entry saves the job as Quit does. The keys are read in a child process:
// a reader that misses the end would wait for ever, and the test gives it
// a few seconds instead.
TEST(TerminalKeys, EndOfInputEndsTheProgramAsARequestToStop) {
  constexpr int kNoExit = 1;  // get_key came back without ending the program
  constexpr int kStatus = 2;  // the program ended with another status
  constexpr int kNoStop = 4;  // the stop was not seen
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int fds[2];
    if (::pipe(fds) != 0) ::_exit(100);
    ::close(fds[1]);
    TerminalKeys keys(fds[0]);
    int code = kNoExit;
    try {
      keys.get_key();
    } catch (const ProgramExit& e) {
      code = e.status == 0 ? 0 : kStatus;
    }
    if (!keys.stop_typed()) code |= kNoStop;
    ::_exit(code);
  }
  int wstatus = 0;
  bool ended = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!ended && std::chrono::steady_clock::now() < deadline) {
    ended = ::waitpid(pid, &wstatus, WNOHANG) == pid;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &wstatus, 0);
  }
  ASSERT_TRUE(ended) << "get_key still waits 5 s after the end of its input";
  ASSERT_TRUE(WIFEXITED(wstatus));
  EXPECT_EQ(WEXITSTATUS(wstatus), 0) << "1: no exit, 2: another status, 4: no stop seen";
}

}  // namespace
}  // namespace rw

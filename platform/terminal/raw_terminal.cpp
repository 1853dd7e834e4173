#include "platform/terminal/raw_terminal.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace rw {
namespace {

constexpr char enter_screen[] = "\x1b[?1049h";
constexpr char leave_screen[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

// What the signal handler needs to put the terminal back. A handler gets no
// pointer of ours, so this one record has to be static; it is written only
// while no handler is installed (before arming and after disarming) and only
// read by the handler, and there is at most one raw terminal at a time.
struct SignalRestore {
  volatile std::sig_atomic_t armed = 0;
  volatile std::sig_atomic_t resumed = 0;  // set when the program continues after a stop
  int in_fd = -1;
  int out_fd = -1;
  termios saved{};
  termios raw{};
};
SignalRestore signal_restore;

void write_all(int fd, const char* text, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, text, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    text += w;
    n -= static_cast<std::size_t>(w);
  }
}

// Async-signal-safe: tcsetattr and write only.
void restore_from_record() {
  if (!signal_restore.armed) return;
  signal_restore.armed = 0;
  ::tcsetattr(signal_restore.in_fd, TCSAFLUSH, &signal_restore.saved);
  write_all(signal_restore.out_fd, leave_screen, sizeof leave_screen - 1);
}

extern "C" void restore_and_reraise(int sig) {
  int saved_errno = errno;
  restore_from_record();
  std::signal(sig, SIG_DFL);
  errno = saved_errno;
  std::raise(sig);
}

// Ctrl-C and Ctrl-Z reach the program as keys; a stop (Ctrl-Z handed on by
// the key input, or SIGTSTP sent by someone else) gives the shell its
// terminal back first, and when the job continues ("fg") the raw mode and
// the alternate screen come back and the screen is to be drawn whole.
// Async-signal-safe: tcsetattr, write, sigaction, sigprocmask and raise.
extern "C" void stop_and_continue(int sig) {
  int saved_errno = errno;
  const bool armed = signal_restore.armed != 0;
  if (armed) {
    ::tcsetattr(signal_restore.in_fd, TCSADRAIN, &signal_restore.saved);
    write_all(signal_restore.out_fd, leave_screen, sizeof leave_screen - 1);
  }
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction mine;
  ::sigaction(sig, &dfl, &mine);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, sig);
  sigset_t before;
  ::sigprocmask(SIG_UNBLOCK, &unblock, &before);
  std::raise(sig);  // the process stops here until it is continued
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  ::sigaction(sig, &mine, nullptr);
  if (armed && signal_restore.armed) {
    ::tcsetattr(signal_restore.in_fd, TCSADRAIN, &signal_restore.raw);
    write_all(signal_restore.out_fd, enter_screen, sizeof enter_screen - 1);
    signal_restore.resumed = 1;
  }
  errno = saved_errno;
}

// std::exit() from anywhere ends the program without unwinding the stack.
extern "C" void restore_at_exit() { restore_from_record(); }

}  // namespace

const int RawTerminal::signals_[signal_count] = {SIGHUP,  SIGINT, SIGQUIT, SIGTERM, SIGABRT,
                                                 SIGSEGV, SIGBUS, SIGFPE,  SIGILL};

RawTerminal::RawTerminal(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {
  if (!::isatty(in_fd_) || ::tcgetattr(in_fd_, &saved_) != 0) return;
  if (signal_restore.armed) return;  // one raw terminal at a time
  termios raw = saved_;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  signal_restore.in_fd = in_fd_;
  signal_restore.out_fd = out_fd_;
  signal_restore.saved = saved_;
  signal_restore.raw = raw;
  signal_restore.resumed = 0;
  signal_restore.armed = 1;
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = restore_and_reraise;
  sigemptyset(&sa.sa_mask);
  // A request to stop (SIGHUP, SIGINT, SIGTERM) that the program already
  // catches, to stop in order, or ignores is left so; every other signal
  // here ends the program, and a fault ends it even where a handler of the
  // runtime (a sanitizer's) is installed: the terminal comes back first.
  for (int i = 0; i < signal_count; ++i) {
    ::sigaction(signals_[i], nullptr, &previous_[i]);
    const int sig = signals_[i];
    const bool request = sig == SIGHUP || sig == SIGINT || sig == SIGTERM;
    installed_[i] = !request || (previous_[i].sa_handler == SIG_DFL &&
                                 (previous_[i].sa_flags & SA_SIGINFO) == 0);
    if (installed_[i]) ::sigaction(sig, &sa, nullptr);
  }
  struct sigaction stop;
  std::memset(&stop, 0, sizeof stop);
  stop.sa_handler = stop_and_continue;
  sigemptyset(&stop.sa_mask);
  stop.sa_flags = SA_RESTART;
  ::sigaction(SIGTSTP, &stop, &previous_tstp_);
  if (::tcsetattr(in_fd_, TCSAFLUSH, &raw) != 0) {
    signal_restore.armed = 0;
    put_back_signal_actions();
    ::sigaction(SIGTSTP, &previous_tstp_, nullptr);
    return;
  }
  active_ = true;
  std::atexit(restore_at_exit);
  write_all(out_fd_, enter_screen, sizeof enter_screen - 1);
}

void RawTerminal::put_back_signal_actions() {
  for (int i = 0; i < signal_count; ++i)
    if (installed_[i]) ::sigaction(signals_[i], &previous_[i], nullptr);
  ::sigaction(SIGTSTP, &previous_tstp_, nullptr);
}

// The screen is left first, while the terminal is still raw (a Ctrl-C typed
// meanwhile is a byte, no signal), then the settings come back, and only
// then the signal actions: a signal at any moment of it finds the terminal
// either still the program's, with the handler that gives it back, or the
// shell's again.
void RawTerminal::restore() {
  if (!active_) return;
  active_ = false;
  write_all(out_fd_, leave_screen, sizeof leave_screen - 1);
  ::tcsetattr(in_fd_, TCSAFLUSH, &saved_);
  signal_restore.armed = 0;
  put_back_signal_actions();
}

// As the terminal driver does for Ctrl-Z: the whole job (the process group)
// stops, so that a shell that started the program in a pipeline or a
// subshell stops with it and "fg" continues them all. The terminal is given
// back before the job stops, and this process stops within the kill() itself
// (default action, delivered before kill returns): had the handler done it,
// a shell that saw the rest of the job stop could send its SIGCONT before
// this process had stopped, and the stop that came after would never be
// continued.
void RawTerminal::suspend() {
  if (!active_) return;
  ::tcsetattr(in_fd_, TCSADRAIN, &saved_);
  write_all(out_fd_, leave_screen, sizeof leave_screen - 1);
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction mine;
  ::sigaction(SIGTSTP, &dfl, &mine);
  ::kill(0, SIGTSTP);  // stops here until the job is continued
  ::sigaction(SIGTSTP, &mine, nullptr);
  ::tcsetattr(in_fd_, TCSADRAIN, &signal_restore.raw);
  write_all(out_fd_, enter_screen, sizeof enter_screen - 1);
  signal_restore.resumed = 1;
}

bool RawTerminal::take_resumed() {
  if (signal_restore.resumed == 0) return false;
  signal_restore.resumed = 0;
  return true;
}

RawTerminal::~RawTerminal() { restore(); }

}  // namespace rw

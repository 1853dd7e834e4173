// The terminal as the full-screen program needs it: raw input (no echo, no
// line editing, Ctrl-C and Ctrl-Z as plain keys, Enter as 0Dh) and the
// alternate screen, so that the operator's terminal comes back unchanged.
// The saved settings are restored when the object goes away - at the
// normal end and on every error path that unwinds (program_exit included)
// - by an exit handler when std::exit() ends the program without unwinding,
// and by a signal handler for the signals that would end the program
// without unwinding (hang-up, kill, a crash); the handler then lets the
// signal take its ordinary course.
#pragma once

#include <termios.h>

#include <csignal>

namespace rw {

class RawTerminal {
 public:
  // Switches terminal `in_fd` (with output on `out_fd`) to raw mode. When
  // `in_fd` is no terminal nothing is changed and active() is false.
  RawTerminal(int in_fd, int out_fd);
  ~RawTerminal();
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

  bool active() const { return active_; }
  // Puts the saved settings back now (also done by the destructor).
  void restore();

 private:
  static constexpr int signal_count = 9;
  static const int signals_[signal_count];

  int in_fd_;
  int out_fd_;
  termios saved_{};
  bool active_ = false;
  struct sigaction previous_[signal_count] = {};
};

}  // namespace rw

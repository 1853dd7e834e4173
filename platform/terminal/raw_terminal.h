// The terminal as the full-screen program needs it: raw input (no echo, no
// line editing, Ctrl-C and Ctrl-Z as plain keys, Enter as 0Dh) and the
// alternate screen, so that the operator's terminal comes back unchanged.
// The saved settings are restored when the object goes away - at the
// normal end and on every error path that unwinds (program_exit included)
// - by an exit handler when std::exit() ends the program without unwinding,
// and by a signal handler for the signals that would end the program
// without unwinding (hang-up, kill, a crash; those the program does not
// catch or ignore already); the handler then lets the signal take its
// ordinary course. On the way back the screen is left first, then the
// settings and the signal actions are restored. A stop (SIGTSTP) gives the terminal back
// for as long as the program is stopped.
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

  // Stops the program as Ctrl-Z does in a shell: the terminal gets its own
  // settings and screen back while the job is stopped, raw mode and the
  // alternate screen return when it continues. SIGTSTP sent from outside
  // does the same.
  void suspend();
  // True once after the program continued from a stop: what the terminal
  // shows is no longer the screen and has to be drawn whole.
  static bool take_resumed();

 private:
  static constexpr int signal_count = 9;
  static const int signals_[signal_count];

  void put_back_signal_actions();

  int in_fd_;
  int out_fd_;
  termios saved_{};
  bool active_ = false;
  struct sigaction previous_[signal_count] = {};
  bool installed_[signal_count] = {};  // the restoring handler was installed
  struct sigaction previous_tstp_ = {};
};

}  // namespace rw

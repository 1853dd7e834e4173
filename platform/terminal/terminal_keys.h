// Keys from the terminal: bytes read from the (raw) terminal input, timed
// with the monotonic clock and decoded into key codes. While it waits it
// calls its wait hook - where the program presents its screen - before each
// poll, so the display also follows a resized terminal.
//
// Keys typed before the program asks for them wait in order. While an
// operation is watched (watch_for_stop), the input is read without waiting
// whenever the operation asks whether to stop: a Ctrl-C or ESC among the
// keys is the operator's request to stop it. While the screen cannot be
// shown (the terminal is smaller than the screen), keys are held back and
// handed out only once the screen is shown again; a Ctrl-C then ends the
// program as a request to stop does.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/key_source.h"

namespace rw {

class TerminalKeys : public KeySource {
 public:
  explicit TerminalKeys(int in_fd, KeyDecoder decoder = KeyDecoder())
      : fd_(in_fd), decoder_(decoder) {}

  // Called before each wait for input, e.g. to present the screen.
  void on_wait(std::function<void()> hook) { on_wait_ = std::move(hook); }
  // Called for Ctrl-Z, which is no key of the program.
  void on_suspend(std::function<void()> hook) { on_suspend_ = std::move(hook); }
  // While a key is awaited, a true `requested` (an operator's request to
  // stop, a signal) ends the program with status 0 through program_exit; a
  // signal cuts the wait short. A stop typed (stop_typed) does the same.
  void stop_when(std::function<bool()> requested) { stop_requested_ = std::move(requested); }
  // Asked before a key is handed out: whether the screen is shown (false
  // while the terminal is too small for it; the keys are held back then).
  void shown_when(std::function<bool()> shown) { shown_ = std::move(shown); }

  // The next key. When the terminal input ends (a hang-up, the end of the
  // file) or cannot be read, the program ends as a request to stop ends it
  // (stop_typed() turns true; status 0 through program_exit, so the job is
  // saved and the terminal restored on the way out).
  int get_key() override;

  void discard_typed() override;
  void watch_for_stop() override {
    watching_ = true;
    next_look_ms_ = 0;
  }
  bool stop_typed() override;
  void forget_stop() override {
    watching_ = false;
    stop_ = false;
  }

 private:
  static int64_t now_ms();
  [[noreturn]] void input_ended();
  // Reads what the terminal has sent, without waiting.
  void read_available();
  // Moves the decoded keys to the typed keys. A Ctrl-Z suspends the program
  // only where `may_suspend` (never in the middle of an operation); else it
  // waits among the keys.
  void take_decoded(bool may_suspend);

  // Stands for a Ctrl-Z among the typed keys.
  static constexpr int kSuspend = KeyDecoder::suspend_request;
  // Keys typed ahead beyond these are dropped (a key held down during a
  // long operation).
  static constexpr std::size_t kTypedMax = 256;
  // How often a watched operation looks at the input.
  static constexpr int64_t kLookMs = 10;

  int fd_;
  std::function<void()> on_wait_;
  std::function<void()> on_suspend_;
  std::function<bool()> stop_requested_;
  std::function<bool()> shown_;
  KeyDecoder decoder_;
  std::deque<int> typed_;
  bool watching_ = false;
  bool stop_ = false;
  int64_t next_look_ms_ = 0;
};

}  // namespace rw

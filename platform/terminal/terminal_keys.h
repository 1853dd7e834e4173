// Keys from the terminal: bytes read from the (raw) terminal input, timed
// with the monotonic clock and decoded into key codes. While it waits it
// calls its wait hook - where the program presents its screen - before each
// poll, so the display also follows a resized terminal.
#pragma once

#include <cstdint>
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
  // signal cuts the wait short.
  void stop_when(std::function<bool()> requested) { stop_requested_ = std::move(requested); }

  // The next key. When the terminal input ends (hang-up, end of file) the
  // program ends with status 1 (through program_exit, so the terminal is
  // restored on the way out).
  int get_key() override;

 private:
  static int64_t now_ms();

  int fd_;
  std::function<void()> on_wait_;
  std::function<void()> on_suspend_;
  std::function<bool()> stop_requested_;
  KeyDecoder decoder_;
};

}  // namespace rw

// Keys from the terminal: bytes read from the (raw) terminal input, timed
// with the monotonic clock and decoded into key codes. While it waits, the
// display is kept up to date, also when the terminal is resized.
#pragma once

#include <cstdint>

#include "platform/key_decoder.h"
#include "platform/key_source.h"

namespace rw {

class TerminalDisplay;

class TerminalKeys : public KeySource {
 public:
  // `display` (may be null) is presented before each wait.
  TerminalKeys(int in_fd, TerminalDisplay* display, KeyDecoder decoder = KeyDecoder())
      : fd_(in_fd), display_(display), decoder_(decoder) {}

  // The next key. When the terminal input ends (hang-up, end of file) the
  // program ends with status 1 (through program_exit, so the terminal is
  // restored on the way out).
  int get_key() override;

 private:
  static int64_t now_ms();

  int fd_;
  TerminalDisplay* display_;
  KeyDecoder decoder_;
};

}  // namespace rw

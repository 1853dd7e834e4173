// The text screen shown on a terminal: renders the screen's display memory
// and writes the changes to the terminal's output. The program presents
// whenever it waits for a key, so the terminal always shows the screen the
// operator is answering.
#pragma once

#include <string>

#include "platform/terminal_renderer.h"
#include "platform/text_vram.h"

namespace rw {

class TerminalDisplay {
 public:
  TerminalDisplay(int out_fd, const TextVram& vram) : fd_(out_fd), vram_(vram) {}

  // Brings the terminal up to date (nothing is written when nothing changed).
  void present();
  // The whole screen is drawn again at the next present.
  void invalidate() { renderer_.invalidate(); }

 private:
  int fd_;
  const TextVram& vram_;
  TerminalRenderer renderer_;
  std::string buffer_;
};

}  // namespace rw

// The text screen shown on a terminal: renders the screen's display memory
// and writes the changes to the terminal's output. The program presents
// whenever it waits for a key, so the terminal always shows the screen the
// operator is answering.
#pragma once

#include <string>

#include "platform/terminal/terminal_renderer.h"
#include "platform/terminal/text_vram.h"

namespace rw {

class TerminalDisplay {
 public:
  // `sjis_output`: see TerminalRenderer.
  explicit TerminalDisplay(int out_fd, bool sjis_output = false)
      : fd_(out_fd), renderer_(sjis_output) {}

  // Brings the terminal up to date with `vram` (nothing is written when
  // nothing changed).
  void present(const TextVram& vram);
  // The whole screen is drawn again at the next present.
  void invalidate() { renderer_.invalidate(); }
  // Whether the terminal is large enough for the screen now.
  bool fits() const;
  // Whether the terminal shows the too-small note (as of the last present).
  bool showing_note() const { return renderer_.showing_note(); }

 private:
  // The terminal's size; the screen's when it cannot be told.
  void size(int& columns, int& rows) const;

  int fd_;
  TerminalRenderer renderer_;
  std::string buffer_;
  int last_columns_ = -1;  // the terminal's size at the last present
  int last_rows_ = -1;
};

}  // namespace rw

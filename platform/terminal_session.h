// The terminal as the full-screen program's display and keyboard: raw mode
// for its lifetime, the screen presented whenever a key is awaited, keys
// decoded from the terminal's input. The program entry creates one, lets
// the screen be shown with show(), and takes its keys from keys().
#pragma once

#include "platform/key_source.h"
#include "platform/raw_terminal.h"
#include "platform/terminal_display.h"
#include "platform/terminal_keys.h"
#include "platform/text_vram.h"

namespace rw {

class TerminalSession {
 public:
  TerminalSession(int in_fd, int out_fd);
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // False when the input is no terminal (nothing was changed then).
  bool active() const { return raw_.active(); }
  KeySource& keys() { return keys_; }
  // The screen to present at every wait for a key.
  void show(const TextVram& vram) { vram_ = &vram; }
  // Presents the screen now (before a long operation, say).
  void present() {
    if (vram_ != nullptr) display_.present(*vram_);
  }

 private:
  RawTerminal raw_;
  TerminalDisplay display_;
  TerminalKeys keys_;
  const TextVram* vram_ = nullptr;
};

}  // namespace rw

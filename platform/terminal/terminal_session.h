// The terminal as the full-screen program's display and keyboard: raw mode
// for its lifetime, the screen presented whenever a key is awaited, keys
// decoded from the terminal's input. The program entry creates one, lets
// the screen be shown with show(), and takes its keys from keys().
#pragma once

#include <cstdint>
#include <functional>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/key_source.h"
#include "platform/terminal/raw_terminal.h"
#include "platform/terminal/terminal_display.h"
#include "platform/terminal/terminal_keys.h"
#include "platform/terminal/text_vram.h"

namespace rw {

class TerminalSession {
 public:
  // `sjis_locale`: the terminal sends and shows Shift-JIS (its bytes pass
  // unchanged both ways); else UTF-8.
  TerminalSession(int in_fd, int out_fd,
                  int64_t esc_timeout_ms = KeyDecoder::default_esc_timeout_ms,
                  bool sjis_locale = false);
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // False when the input is no terminal (nothing was changed then).
  bool active() const { return raw_.active(); }
  KeySource& keys() { return keys_; }
  // The screen to present at every wait for a key.
  void show(const TextVram& vram) { vram_ = &vram; }
  // Presents the screen now (before a long operation, say). After the
  // program continued from a stop, or after text went to the terminal
  // behind the screen's back (disturbed()), the screen is drawn whole.
  void present();
  // Text was written to the terminal outside the screen: the next present
  // draws everything again.
  void disturbed() { display_.invalidate(); }
  // Ends a wait for a key when `requested` turns true (see TerminalKeys).
  void stop_when(std::function<bool()> requested) { keys_.stop_when(std::move(requested)); }
  // Ctrl-Z: the program stops until the shell continues it.
  void suspend() { raw_.suspend(); }
  // While held, present() draws nothing (text on the terminal is being
  // read). A program continued from a stop meanwhile finds the terminal
  // blank: `show_again` then writes the text once more.
  void hold(bool on, std::function<void()> show_again = {}) {
    held_ = on;
    show_again_ = on ? std::move(show_again) : std::function<void()>();
  }

 private:
  // Whether the screen is shown, so that a key may be acted on: false while
  // the terminal is too small (the note is shown then); once it fits again
  // the screen is drawn whole first.
  bool shown();

  RawTerminal raw_;
  TerminalDisplay display_;
  TerminalKeys keys_;
  const TextVram* vram_ = nullptr;
  bool held_ = false;
  std::function<void()> show_again_;
};

}  // namespace rw

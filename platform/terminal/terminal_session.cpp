/*
 * Joins raw mode, display and keys through hooks: each pass of a key wait presents the screen, and
 * a key is handed out only once shown() agrees.
 */
#include "platform/terminal/terminal_session.h"

namespace rw {

TerminalSession::TerminalSession(int in_fd, int out_fd, int64_t esc_timeout_ms, bool sjis_locale)
    : raw_(in_fd, out_fd),
      display_(out_fd, sjis_locale),
      keys_(in_fd, KeyDecoder(esc_timeout_ms, !sjis_locale)) {
  keys_.on_wait([this] { present(); });
  keys_.on_suspend([this] { suspend(); });
  keys_.shown_when([this] { return shown(); });
}

bool TerminalSession::shown() {
  if (held_ || vram_ == nullptr) return true;  // the screen is not the program's now
  const bool fits = display_.fits();
  // Also presents when the size fits but the note is still up, so the screen replaces it before
  // the key acts.
  if (!fits || display_.showing_note()) present();
  return fits;
}

void TerminalSession::present() {
  const bool resumed = RawTerminal::take_resumed();
  // Done even while held, so the first frame after the hold is drawn whole.
  if (resumed) display_.invalidate();
  if (held_) {
    if (resumed && show_again_) show_again_();
    return;
  }
  if (vram_ == nullptr) return;
  display_.present(*vram_);
}

}  // namespace rw

// Turns the bytes a terminal sends into the key codes of the full-screen
// program. It is fed: the caller reads the terminal and the clock and hands
// over each byte with the time it arrived, and calls idle() when nothing has
// come by deadline(); the decoder itself never reads either.
//
// Cursor keys (xterm normal and application mode, VT100, rxvt, Linux
// console, tmux and screen, with or without modifiers) become 0Bh up, 0Ah
// down, 0Ch right and 08h left; every form of Home becomes 1Ah; Enter (also
// on the keypad) 0Dh; Backspace (7Fh or 08h) 08h; Ctrl-C stays 03h; PgUp
// and PgDn become the ROLL DOWN and ROLL UP keys (12h, 13h). Other escape
// sequences (function keys, End, Insert, Delete) have no key
// on the target and are dropped whole, so none of their bytes turns into a
// typed character. Ctrl-Z becomes suspend_request. An ESC that no sequence follows within the
// timeout is the ESC key. UTF-8 characters are handed on as their Shift-JIS bytes.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace rw {

// The ESC timeout from a setting (the environment variable ROMW_ESC_TIMEOUT,
// milliseconds, 1-5000, for slow remote links); the default for no setting
// or one that is no such number.
int64_t esc_timeout_setting(const char* text);

class KeyDecoder {
 public:
  static constexpr int64_t default_esc_timeout_ms = 60;
  // Not a key: Ctrl-Z typed on the terminal (its raw byte 1Ah would read as
  // HOME/CLR), handed on so that the program can stop as a shell job does.
  static constexpr int suspend_request = 0x100;

  explicit KeyDecoder(int64_t esc_timeout_ms = default_esc_timeout_ms, bool utf8_input = true)
      : timeout_(esc_timeout_ms), utf8_(utf8_input) {}

  // One byte from the terminal, received at time `now_ms`.
  void feed(uint8_t byte, int64_t now_ms);
  // Nothing has arrived up to `now_ms`: an ESC whose time is up becomes a key.
  void idle(int64_t now_ms);
  // The time by which idle() must be called if no byte comes; nullopt when
  // nothing is waiting.
  std::optional<int64_t> deadline() const;

  // The next decoded key, if any.
  std::optional<int> next_key();
  bool has_key() const { return !keys_.empty(); }

 private:
  enum class State { ground, esc, csi, csi_skip, ss3, linux_fkey, utf8 };

  void ground(uint8_t b);
  void finish_csi(uint8_t final_byte);
  void finish_ss3(uint8_t final_byte);
  void timeout();
  void emit(int key) { keys_.push_back(key); }

  int64_t timeout_;
  bool utf8_;
  State state_ = State::ground;
  int64_t last_ = 0;    // time of the last byte of a pending sequence
  std::string params_;  // parameter and intermediate bytes of a CSI / SS3
  std::string utf8_seq_;
  int utf8_need_ = 0;
  std::deque<int> keys_;
};

}  // namespace rw

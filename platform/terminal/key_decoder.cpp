#include "platform/terminal/key_decoder.h"

#include <cstdlib>

#include "core/base/text/sjis.h"
#include "platform/terminal/key_codes.h"

namespace rw {
namespace {

constexpr std::size_t max_params = 32;

// The first parameter of a CSI sequence ("1;5" -> 1); 0 when there is none.
int first_param(const std::string& params) { return std::atoi(params.c_str()); }

std::optional<int> cursor_key(uint8_t final_byte) {
  switch (final_byte) {
    case 'A':
    case 'a':
      return key_up;
    case 'B':
    case 'b':
      return key_down;
    case 'C':
    case 'c':
      return key_right;
    case 'D':
    case 'd':
      return key_left;
    case 'H':
      return key_home;
    default:
      return std::nullopt;
  }
}

}  // namespace

int64_t esc_timeout_setting(const char* text) {
  if (text == nullptr || *text == '\0') return KeyDecoder::default_esc_timeout_ms;
  int64_t value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return KeyDecoder::default_esc_timeout_ms;
    value = value * 10 + (*p - '0');
    if (value > 5000) return KeyDecoder::default_esc_timeout_ms;
  }
  return value >= 1 ? value : KeyDecoder::default_esc_timeout_ms;
}

void KeyDecoder::feed(uint8_t b, int64_t now_ms) {
  if (state_ != State::ground && now_ms - last_ >= timeout_) timeout();
  last_ = now_ms;
  switch (state_) {
    case State::ground:
      ground(b);
      return;
    case State::esc:
      if (b == '[') {
        state_ = State::csi;
        params_.clear();
      } else if (b == 'O') {
        state_ = State::ss3;
        params_.clear();
      } else if (b == 0x1B) {
        emit(key_esc);  // ESC ESC: the first is the key, the second may start a sequence
      } else {
        emit(key_esc);  // ESC then a key (Alt-key): both are keys
        state_ = State::ground;
        ground(b);
      }
      return;
    case State::csi:
      if (b == '[' && params_.empty()) {
        state_ = State::linux_fkey;  // Linux console F1-F5: ESC [ [ A ... E
      } else if (b >= 0x40 && b <= 0x7E) {
        finish_csi(b);
      } else if (b == '$' && !params_.empty()) {
        finish_csi(b);  // rxvt shifted keys: ESC [ 7 $
      } else if (b >= 0x20 && b <= 0x3F) {
        params_.push_back(static_cast<char>(b));
        if (params_.size() > max_params) state_ = State::csi_skip;
      } else {
        state_ = State::ground;  // a broken sequence is dropped
        ground(b);
      }
      return;
    case State::csi_skip:
      if (b >= 0x40 && b <= 0x7E) state_ = State::ground;
      return;
    case State::ss3:
      if ((b >= '0' && b <= '9') || b == ';') {
        params_.push_back(static_cast<char>(b));
        if (params_.size() > max_params) state_ = State::csi_skip;
      } else if (b >= 0x40 && b <= 0x7E) {
        finish_ss3(b);
      } else {
        state_ = State::ground;
        ground(b);
      }
      return;
    case State::linux_fkey:
      state_ = State::ground;  // the function key's letter is dropped
      return;
    case State::utf8:
      if ((b & 0xC0) != 0x80) {
        state_ = State::ground;  // an incomplete character is dropped
        ground(b);
        return;
      }
      utf8_seq_.push_back(static_cast<char>(b));
      if (--utf8_need_ == 0) {
        state_ = State::ground;
        for (char c : sjis(utf8_seq_)) emit(static_cast<uint8_t>(c));
      }
      return;
  }
}

void KeyDecoder::ground(uint8_t b) {
  if (b == 0x1B) {
    state_ = State::esc;
    return;
  }
  if (b == 0x7F || b == 0x08) {
    emit(key_bs);
    return;
  }
  if (b == 0x1A) {
    emit(suspend_request);
    return;
  }
  if (b < 0x80 || !utf8_) {
    emit(b);
    return;
  }
  int need = b >= 0xC2 && b <= 0xDF   ? 1
             : b >= 0xE0 && b <= 0xEF ? 2
             : b >= 0xF0 && b <= 0xF4 ? 3
                                      : 0;
  if (need == 0) return;  // not the start of a UTF-8 character
  utf8_seq_.assign(1, static_cast<char>(b));
  utf8_need_ = need;
  state_ = State::utf8;
}

void KeyDecoder::finish_csi(uint8_t final_byte) {
  state_ = State::ground;
  if (final_byte == '~') {
    int n = first_param(params_);
    if (n == 1 || n == 7) emit(key_home);
    if (n == 5) emit(key_page_up);
    if (n == 6) emit(key_page_down);
    return;
  }
  if (final_byte == '$' || final_byte == '^' || final_byte == '@') {
    if (first_param(params_) == 7) emit(key_home);  // rxvt Home with Shift / Ctrl
    return;
  }
  if (std::optional<int> k = cursor_key(final_byte)) emit(*k);
}

void KeyDecoder::finish_ss3(uint8_t final_byte) {
  state_ = State::ground;
  if (std::optional<int> k = cursor_key(final_byte)) {
    emit(*k);
    return;
  }
  // The keypad in application mode.
  if (final_byte == 'M')
    emit(key_return);
  else if (final_byte >= 'p' && final_byte <= 'y')
    emit('0' + (final_byte - 'p'));
  else if (final_byte >= 'j' && final_byte <= 'o')
    emit("*+,-./"[final_byte - 'j']);
  else if (final_byte == 'X')
    emit('=');
}

// Nothing followed in time. A lone ESC is the ESC key; ESC [ and ESC O
// without more are ESC followed by the typed character. A sequence cut off
// after its parameters, or half a UTF-8 character, is dropped.
void KeyDecoder::timeout() {
  switch (state_) {
    case State::esc:
      emit(key_esc);
      break;
    case State::csi:
      if (params_.empty()) {
        emit(key_esc);
        emit('[');
      }
      break;
    case State::ss3:
      if (params_.empty()) {
        emit(key_esc);
        emit('O');
      }
      break;
    default:
      break;
  }
  state_ = State::ground;
}

void KeyDecoder::idle(int64_t now_ms) {
  if (state_ != State::ground && now_ms - last_ >= timeout_) timeout();
}

std::optional<int64_t> KeyDecoder::deadline() const {
  if (state_ == State::ground) return std::nullopt;
  return last_ + timeout_;
}

std::optional<int> KeyDecoder::next_key() {
  if (keys_.empty()) return std::nullopt;
  int k = keys_.front();
  keys_.pop_front();
  return k;
}

}  // namespace rw

#include "platform/terminal/terminal_keys.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "core/base/services/program_exit.h"
#include "platform/terminal/key_codes.h"

namespace rw {
namespace {

// How often a wait looks at the terminal's size.
constexpr int64_t resize_check_ms = 250;

}  // namespace

int64_t TerminalKeys::now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TerminalKeys::take_decoded(bool may_suspend) {
  while (std::optional<int> key = decoder_.next_key()) {
    if (*key == KeyDecoder::suspend_request && may_suspend) {
      if (on_suspend_) on_suspend_();
      continue;
    }
    if (watching_ && (*key == key_ctrl_c || *key == key_esc)) stop_ = true;
    if (typed_.size() < kTypedMax) typed_.push_back(*key);
  }
}

void TerminalKeys::read_available() {
  // Bounded: a terminal that never stops sending is read again next time.
  for (int reads = 0; reads < 16; ++reads) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) break;
    unsigned char buf[64];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n <= 0) break;  // the end of the input is for get_key to see
    const int64_t t = now_ms();
    for (ssize_t i = 0; i < n; ++i) decoder_.feed(buf[i], t);
  }
  decoder_.idle(now_ms());
}

void TerminalKeys::discard_typed() {
  read_available();
  take_decoded(true);
  // A Ctrl-Z typed meanwhile is no key: the program stops now, where it may.
  const bool suspend = std::find(typed_.begin(), typed_.end(), kSuspend) != typed_.end();
  typed_.clear();
  if (suspend && on_suspend_) on_suspend_();
}

bool TerminalKeys::stop_typed() {
  if (watching_ && !stop_) {
    const int64_t now = now_ms();
    if (now >= next_look_ms_) {
      next_look_ms_ = now + kLookMs;
      read_available();
      take_decoded(false);
    }
  }
  return stop_;
}

void TerminalKeys::input_ended() {
  stop_ = true;  // the operator's request to stop: the program leaves as "Q" does
  program_exit(0);
}

int TerminalKeys::get_key() {
  watching_ = false;
  for (;;) {
    take_decoded(true);
    if (!typed_.empty()) {
      if (!shown_ || shown_()) {
        const int key = typed_.front();
        typed_.pop_front();
        if (key != kSuspend) return key;
        if (on_suspend_) on_suspend_();
        continue;
      }
      // Held back while the screen is not shown; Ctrl-C still ends the program.
      if (std::find(typed_.begin(), typed_.end(), key_ctrl_c) != typed_.end()) {
        stop_ = true;
        program_exit(0);
      }
    }
    if (stop_ || (stop_requested_ && stop_requested_())) program_exit(0);
    if (on_wait_) on_wait_();
    int64_t wait = resize_check_ms;
    if (std::optional<int64_t> d = decoder_.deadline())
      wait = std::clamp<int64_t>(*d - now_ms(), 0, wait);
    pollfd p{fd_, POLLIN, 0};
    int r = ::poll(&p, 1, static_cast<int>(wait));
    if (r < 0) {
      if (errno == EINTR) continue;
      input_ended();
    }
    if (r == 0) {
      decoder_.idle(now_ms());
      continue;
    }
    unsigned char buf[64];
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) input_ended();  // a hang-up, the end of the input, an error
    int64_t t = now_ms();
    for (ssize_t i = 0; i < n; ++i) decoder_.feed(buf[i], t);
  }
}

}  // namespace rw

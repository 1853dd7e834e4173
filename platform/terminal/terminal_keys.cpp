#include "platform/terminal/terminal_keys.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "core/base/services/program_exit.h"

namespace rw {
namespace {

// How often a wait looks at the terminal's size.
constexpr int64_t resize_check_ms = 250;

}  // namespace

int64_t TerminalKeys::now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int TerminalKeys::get_key() {
  for (;;) {
    if (std::optional<int> key = decoder_.next_key()) {
      if (*key != KeyDecoder::suspend_request) return *key;
      if (on_suspend_) on_suspend_();
      continue;
    }
    if (stop_requested_ && stop_requested_()) program_exit(0);
    if (on_wait_) on_wait_();
    int64_t wait = resize_check_ms;
    if (std::optional<int64_t> d = decoder_.deadline())
      wait = std::clamp<int64_t>(*d - now_ms(), 0, wait);
    pollfd p{fd_, POLLIN, 0};
    int r = ::poll(&p, 1, static_cast<int>(wait));
    if (r < 0) {
      if (errno == EINTR) continue;
      program_exit(1);
    }
    if (r == 0) {
      decoder_.idle(now_ms());
      continue;
    }
    unsigned char buf[64];
    ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) program_exit(1);
    int64_t t = now_ms();
    for (ssize_t i = 0; i < n; ++i) decoder_.feed(buf[i], t);
  }
}

}  // namespace rw

/*
 * Polls a non-blocking flock until a deadline, which bounds the wait, and keeps the descriptor
 * open to hold the lock.
 */
#include "core/base/files/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace rw {

namespace {

constexpr std::chrono::milliseconds kRetry{20};

// Read access is all a flock asks for; a directory opens the same way.
int open_lock_file(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
}

}  // namespace

bool FileLock::take(const std::string& path, std::chrono::milliseconds wait) {
  // A lock already held is given up even if the new take then fails.
  release();
  errno_ = 0;
  const int fd = open_lock_file(path);
  if (fd < 0) {
    errno_ = errno;
    return false;
  }
  const auto deadline = std::chrono::steady_clock::now() + wait;
  // The lock is tried before the clock is read, so a wait of zero still gets one attempt.
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return true;
    }
    const int e = errno;
    if (e != EWOULDBLOCK && e != EINTR) {
      errno_ = e;
      break;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      errno_ = EWOULDBLOCK;
      break;
    }
    // With 5 ms left it sleeps 5 ms, not 20, then tries once more.
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(kRetry, deadline - now));
  }
  ::close(fd);
  return false;
}

void FileLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace rw

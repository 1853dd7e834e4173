// A named pipe fed by a thread, for the tests of readers that must stop on
// a request while a pipe never ends or arrives slowly.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

namespace rw::test {

// A named pipe at path that a thread fills with `chunk` every `pause_ms`
// milliseconds (0: as fast as it is read) until destroyed or its time
// limit. The thread holds both ends open without blocking: it never waits
// for the program, nor does the program see the end of the pipe before the
// limit.
class FedPipe {
 public:
  // limit_ms: the thread closes the pipe after this long (the reader then
  // sees its end); 0: never.
  FedPipe(const std::string& path, std::string chunk, int pause_ms, int limit_ms = 0)
      : chunk_(std::move(chunk)), pause_ms_(pause_ms), limit_ms_(limit_ms) {
    if (::mkfifo(path.c_str(), 0600) != 0) return;
    fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
    if (fd_ < 0) return;
    // A pipe that holds much more than the program reads at once: fed fast,
    // it never makes the program wait (a stop then cannot come during a
    // read, which it would cut short).
    ::fcntl(fd_, F_SETPIPE_SZ, 1 << 20);
    feeder_ = std::thread([this] { feed(); });
  }
  FedPipe(const FedPipe&) = delete;
  FedPipe& operator=(const FedPipe&) = delete;
  ~FedPipe() {
    done_ = true;
    if (feeder_.joinable()) feeder_.join();
    if (fd_ >= 0 && !closed_) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }

 private:
  void feed() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms_);
    while (!done_ && (limit_ms_ == 0 || std::chrono::steady_clock::now() < end)) {
      const ssize_t n = ::write(fd_, chunk_.data(), chunk_.size());
      if (n < 0 && errno != EAGAIN && errno != EINTR) return;
      if (n < 0 || pause_ms_ > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(n < 0 ? 1 : pause_ms_));
      }
    }
    // The end of the pipe for its reader: no writer is left.
    if (limit_ms_ != 0) {
      ::close(fd_);
      closed_ = true;
    }
  }

  std::string chunk_;
  int pause_ms_;
  int limit_ms_;
  int fd_ = -1;
  std::atomic<bool> done_{false};
  bool closed_ = false;  // by the thread, read after it was joined
  std::thread feeder_;
};

}  // namespace rw::test

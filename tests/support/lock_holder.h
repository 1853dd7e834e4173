// Another process that takes a lock (a flock, a ProcessLock ...) and keeps
// it until release(), the object's end, or its own bound: a test whose code
// under test waits without a bound still ends.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace rw::test {

class LockHolder {
 public:
  // take runs in the other process and returns whether it holds the lock;
  // what holds it must outlive the call (the process ends without
  // unwinding).
  LockHolder(const std::function<bool()>& take, int bound_ms) {
    int ready[2];
    if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release_[1]);
      const char took = take() ? 'y' : 'n';
      if (::write(ready[1], &took, 1) != 1) _exit(1);
      pollfd p{release_[0], POLLIN, 0};
      ::poll(&p, 1, bound_ms);
      _exit(0);
    }
    ::close(ready[1]);
    ::close(release_[0]);
    char took = 'n';
    taken_ = pid_ > 0 && ::read(ready[0], &took, 1) == 1 && took == 'y';
    ::close(ready[0]);
  }
  ~LockHolder() { release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool taken() const { return taken_; }
  pid_t pid() const { return pid_; }
  void release() {
    if (pid_ <= 0) return;
    ::close(release_[1]);
    int ws = 0;
    ::waitpid(pid_, &ws, 0);
    pid_ = -1;
  }

 private:
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool taken_ = false;
};

// A flock of the file or directory at path, as the catalogue's lock takes it.
inline bool take_flock(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  return fd >= 0 && ::flock(fd, LOCK_EX) == 0;
}

}  // namespace rw::test

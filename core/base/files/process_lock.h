// A lock that one process on the host holds, by name, for as long as the
// object lives: the simulated part's image for a whole run, the real board
// from before its first port access to its power-down. It is a Unix socket
// bound in the abstract name space, so it holds no file that could be left
// behind, and goes with its process however that ends (even by SIGKILL).
// Another process that asks for it learns the holder's process id.
#pragma once

#include <sys/types.h>

#include <string>

namespace rw {

class ProcessLock {
 public:
  ProcessLock() = default;
  ~ProcessLock() { release(); }
  ProcessLock(ProcessLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  ProcessLock& operator=(ProcessLock&& other) noexcept;
  ProcessLock(const ProcessLock&) = delete;
  ProcessLock& operator=(const ProcessLock&) = delete;

  // Takes the lock called name (any text; a long one is shortened to a
  // digest). False when another process holds it: holder then gives its
  // process id (0 when it could not be learnt); or when the system refused
  // a socket (error_number).
  bool take(const std::string& name);
  bool held() const { return fd_ >= 0; }
  void release();

  pid_t holder() const { return holder_; }
  int error_number() const { return errno_; }

 private:
  int fd_ = -1;
  pid_t holder_ = 0;
  int errno_ = 0;
};

// The lock name of a file: "romwriter:" + kind + ":" + the absolute path of
// the file (of its directory when the file is not there yet, and its name).
std::string file_lock_name(const std::string& kind, const std::string& path);

}  // namespace rw

// An advisory lock (flock) on a file or a directory that is there already,
// taken with a bounded wait and held for as long as the object lives. Every
// program that changes what the lock stands for takes it first; the lock
// goes with its process however that ends (the kernel drops it when the
// descriptor closes), and it leaves nothing behind.
#pragma once

#include <chrono>
#include <string>

namespace rw {

class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Opens path for reading and locks it exclusively, trying again until
  // wait has passed. False when another holder kept it that long
  // (error_number() EWOULDBLOCK) or when path cannot be opened
  // (error_number() the reason).
  bool take(const std::string& path, std::chrono::milliseconds wait);
  bool held() const { return fd_ >= 0; }
  void release();
  int error_number() const { return errno_; }

 private:
  int fd_ = -1;
  int errno_ = 0;
};

}  // namespace rw

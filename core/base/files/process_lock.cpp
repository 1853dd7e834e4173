#include "core/base/files/process_lock.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/base/files/link_rule.h"
#include "core/base/text/strf.h"

namespace rw {
namespace {

// The abstract address of name: a NUL, then the name; one that does not fit
// keeps its start and ends with a digest of the whole (FNV-1a, 64 bits).
socklen_t address_of(const std::string& name, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  std::string text = name;
  const std::size_t room = sizeof addr.sun_path - 1;
  if (text.size() > room) {
    uint64_t h = 14695981039346656037ULL;
    for (const unsigned char c : name) h = (h ^ c) * 1099511628211ULL;
    const std::string digest = strf("#%016llx", static_cast<unsigned long long>(h));
    text = text.substr(0, room - digest.size()) + digest;
  }
  std::memcpy(addr.sun_path + 1, text.data(), text.size());
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + text.size());
}

pid_t holder_of(const sockaddr_un& addr, socklen_t len) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  pid_t pid = 0;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), len) == 0) {
    ucred cred{};
    socklen_t n = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &n) == 0) pid = cred.pid;
  }
  ::close(fd);
  return pid;
}

}  // namespace

ProcessLock& ProcessLock::operator=(ProcessLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

bool ProcessLock::take(const std::string& name) {
  release();
  holder_ = 0;
  errno_ = 0;
  sockaddr_un addr{};
  const socklen_t len = address_of(name, addr);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    errno_ = errno;
    return false;
  }
  // Listening, so that a process that finds the lock taken can ask whose
  // it is (the peer's credentials of a connection that is never accepted).
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0 || ::listen(fd, 8) != 0) {
    errno_ = errno;
    ::close(fd);
    if (errno_ == EADDRINUSE) holder_ = holder_of(addr, len);
    return false;
  }
  fd_ = fd;
  return true;
}

void ProcessLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::string file_lock_name(const std::string& kind, const std::string& path) {
  std::string absolute;
  char buf[PATH_MAX];
  if (::realpath(path.c_str(), buf) != nullptr) {
    absolute = buf;
  } else if (::realpath(dir_of(path).c_str(), buf) != nullptr) {
    const std::size_t slash = path.find_last_of('/');
    absolute =
        std::string(buf) + "/" + (slash == std::string::npos ? path : path.substr(slash + 1));
  } else {
    absolute = path;
  }
  return "romwriter:" + kind + ":" + absolute;
}

}  // namespace rw

#include "core/base/files/replacement_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "core/base/files/link_rule.h"
#include "core/base/files/write_seam.h"

namespace rw {

namespace {

constexpr int kNameTries = 64;
constexpr std::size_t kChunk = std::size_t{1} << 20;

constexpr int kMaxLinks = 40;

// The file a target names: the file a symbolic link points at, so that the
// link is kept and its file replaced; otherwise the name itself. Empty,
// with errno set, for a link that must not be followed or a loop.
std::string resolved(const std::string& target) {
  std::string at = target;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    if (!may_follow_link(at, st)) {
      errno = EACCES;
      return {};
    }
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(at.c_str(), buf, sizeof buf - 1);
    if (n < 0) return {};
    const std::string to(buf, static_cast<std::size_t>(n));
    if (to.empty()) {
      errno = ENOENT;
      return {};
    }
    at = to[0] == '/' ? to : dir_of(at) + "/" + to;
  }
  errno = ELOOP;
  return {};
}

std::string base_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string host_name() {
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') return "localhost";
  std::string h(host);
  for (char& c : h) {
    if (c == '/') c = '_';
  }
  return h;
}

// NAME.HOST.PID.XXXXXX.tmp: the creator's host and process id, so that a
// later run can tell a file of a run that ended from one that is still
// being written; XXXXXX from the clock and the try, for a name not taken.
std::string fresh_name(const std::string& dir, const std::string& base, int attempt) {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  const unsigned long mix =
      (static_cast<unsigned long>(ts.tv_nsec) * 2654435761UL) ^ static_cast<unsigned long>(attempt);
  char tag[16];
  std::snprintf(tag, sizeof tag, "%06lx", mix & 0xFFFFFFUL);
  return (dir == "." ? std::string() : dir + "/") + base + "." + host_name() + "." +
         std::to_string(::getpid()) + "." + tag + ".tmp";
}

// The creator's process id in a temporary name of base made on this host;
// 0 for any other name.
long creator_of(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - 4, 4, ".tmp") != 0) {
    return 0;
  }
  const std::string rest = name.substr(prefix.size(), name.size() - prefix.size() - 4);
  const std::size_t dot = rest.find('.');
  if (dot == 0 || dot == std::string::npos || rest.size() - dot - 1 != 6) return 0;
  long pid = 0;
  for (std::size_t i = 0; i < dot; ++i) {
    if (rest[i] < '0' || rest[i] > '9' || pid > 100000000) return 0;
    pid = pid * 10 + (rest[i] - '0');
  }
  for (std::size_t i = dot + 1; i < rest.size(); ++i) {
    if (std::isxdigit(static_cast<unsigned char>(rest[i])) == 0) return 0;
  }
  return pid;
}

// Removes the temporary files of base that runs on this host left when
// they ended without cleaning up (SIGKILL, a power cut): regular files of
// ours whose creator no longer runs. The names removed.
std::vector<std::string> remove_stale(const std::string& dir, const std::string& base) {
  std::vector<std::string> removed;
  const std::string prefix = base + "." + host_name() + ".";
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return removed;
  while (const dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    const long pid = creator_of(name, prefix);
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still runs
    const std::string path = (dir == "." ? std::string() : dir + "/") + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
      continue;
    }
    if (::unlink(path.c_str()) == 0) removed.push_back(path);
  }
  ::closedir(d);
  return removed;
}

bool has_other_links(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1;
}

void sync_dir(const std::string& dir) {
  const int d = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (d < 0) return;
  ::fsync(d);  // the rename is in the directory; a failure here cannot undo it
  ::close(d);
}

}  // namespace

bool ReplacementFile::open(const std::string& target) {
  discard();
  errno_ = 0;
  size_ = 0;
  behind_ = 0;
  failed_ = false;
  left_partial_.clear();
  target_torn_ = false;
  target_ = resolved(target);
  if (target_.empty()) {
    errno_ = errno != 0 ? errno : EACCES;
    return false;
  }
  const std::string dir = dir_of(target_);
  const std::string base = base_of(target_);
  struct stat old {};
  const bool has_old = ::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  const mode_t mode = has_old ? (old.st_mode & 07777) : 0666;
  stale_ = remove_stale(dir, base);
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    std::string name = fresh_name(dir, base, attempt);
    const int fd =
        ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0666);
    if (fd >= 0) {
      fd_ = fd;
      temp_ = std::move(name);
      if (has_old) ::fchmod(fd_, mode);  // the old file's bits, not the umask's
      return true;
    }
    if (errno != EEXIST) break;
  }
  errno_ = errno;
  return false;
}

bool ReplacementFile::step(WriteStep what) {
  const int e = seam_ != nullptr ? seam_->before_step(what) : 0;
  if (e == 0) return true;
  errno_ = e;
  return false;
}

bool ReplacementFile::write(const void* data, std::size_t n) {
  if (fd_ < 0 || failed_) return false;
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    if (!step(WriteStep::write)) {
      failed_ = true;
      return false;
    }
    const std::size_t want = n < kChunk ? n : kChunk;
    const ssize_t done = ::write(fd_, p, want);
    if (done < 0) {
      if (errno == EINTR) continue;
      errno_ = errno;
      failed_ = true;
      return false;
    }
    p += done;
    n -= static_cast<std::size_t>(done);
    size_ += static_cast<std::size_t>(done);
  }
  write_behind();
  return true;
}

// Each whole step of kWriteBehind the file has grown by is handed to the
// write-back at once, and the step before it waited for, so that dirty pages
// stay a few steps and the fsync of commit has at most two left. No step of
// the seam: a failure here shows again at that fsync, which reports it.
void ReplacementFile::write_behind() {
  while (size_ - behind_ >= kWriteBehind) {
    const auto at = static_cast<off64_t>(behind_);
    const auto len = static_cast<off64_t>(kWriteBehind);
    ::sync_file_range(fd_, at, len, SYNC_FILE_RANGE_WRITE);
    if (behind_ >= kWriteBehind) {
      ::sync_file_range(
          fd_, at - len, len,
          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    }
    behind_ += kWriteBehind;
  }
}

bool ReplacementFile::write_at(std::size_t offset, const void* data, std::size_t n) {
  if (fd_ < 0 || failed_ || offset + n > size_) return false;
  const char* p = static_cast<const char*>(data);
  if (n > 0 && !step(WriteStep::write)) {
    failed_ = true;
    return false;
  }
  while (n > 0) {
    const ssize_t done = ::pwrite(fd_, p, n, static_cast<off_t>(offset));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      errno_ = done < 0 ? errno : EIO;
      failed_ = true;
      return false;
    }
    p += done;
    offset += static_cast<std::size_t>(done);
    n -= static_cast<std::size_t>(done);
  }
  return true;
}

bool ReplacementFile::read_at(std::size_t offset, void* data, std::size_t n) const {
  if (fd_ < 0 || offset + n > size_) return false;
  char* p = static_cast<char*>(data);
  while (n > 0) {
    const ssize_t done = ::pread(fd_, p, n, static_cast<off_t>(offset));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    p += done;
    offset += static_cast<std::size_t>(done);
    n -= static_cast<std::size_t>(done);
  }
  return true;
}

bool ReplacementFile::close_fd() {
  if (fd_ < 0) return true;
  const bool ok = ::close(fd_) == 0;
  if (!ok && errno_ == 0) errno_ = errno;
  fd_ = -1;
  return ok;
}

bool ReplacementFile::sync() {
  if (!step(WriteStep::sync)) return false;
  if (::fsync(fd_) == 0) return true;
  errno_ = errno;
  return false;
}

bool ReplacementFile::commit() {
  if (fd_ < 0) return false;
  bool ok = !failed_ && sync();
  if (!close_fd()) ok = false;
  ok = ok && step(WriteStep::rename);
  if (ok && has_other_links(target_)) return fill_in_place();
  if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0) {
    errno_ = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  temp_.clear();
  sync_dir(dir_of(target_));
  return true;
}

// The target has other names (hard links): a rename would leave them with
// the old data, so the finished version is copied into the target itself.
// Meanwhile it waits whole as NAME.partial, which goes once the copy is
// whole and on the disk; a copy that fails leaves it there.
bool ReplacementFile::fill_in_place() {
  const std::string partial = target_ + ".partial";
  if (::rename(temp_.c_str(), partial.c_str()) != 0) {
    errno_ = errno;
    ::unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  temp_.clear();
  sync_dir(dir_of(target_));
  const int from = ::open(partial.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  const int to = ::open(target_.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  bool ok = from >= 0 && to >= 0;
  if (!ok) errno_ = errno;
  std::vector<char> buf(ok ? kChunk : 0);
  off_t at = 0;
  bool touched = false;  // a write or the cut reached the target
  while (ok) {
    const ssize_t n = ::read(from, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      errno_ = errno;
      ok = false;
      break;
    }
    if (n == 0) break;
    if (!step(WriteStep::write)) {
      ok = false;
      break;
    }
    for (ssize_t done = 0; ok && done < n;) {
      touched = true;
      const ssize_t w = ::pwrite(to, buf.data() + done, static_cast<std::size_t>(n - done), at);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        errno_ = w < 0 ? errno : EIO;
        ok = false;
        break;
      }
      done += w;
      at += w;
    }
  }
  if (ok) touched = true;
  if (ok && (::ftruncate(to, at) != 0 || ::fsync(to) != 0)) {
    errno_ = errno;
    ok = false;
  }
  if (from >= 0) ::close(from);
  if (to >= 0 && ::close(to) != 0 && ok) {
    errno_ = errno;
    ok = false;
  }
  if (!ok) {
    left_partial_ = partial;
    target_torn_ = touched;
    return false;
  }
  ::unlink(partial.c_str());
  sync_dir(dir_of(target_));
  return true;
}

void ReplacementFile::discard() {
  close_fd();
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool ReplacementFile::keep_as(const std::string& path) {
  if (temp_.empty()) return false;
  close_fd();
  if (::rename(temp_.c_str(), path.c_str()) != 0) {
    errno_ = errno;
    discard();
    return false;
  }
  temp_.clear();
  return true;
}

int replace_file(const std::string& target, std::string_view bytes, WriteSeam* seam,
                 std::vector<std::string>* stale) {
  ReplacementFile f(seam);
  const bool opened = f.open(target);
  if (stale != nullptr) *stale = f.stale_removed();
  if (!opened) return f.error_number() != 0 ? f.error_number() : EIO;
  if (!f.write(bytes.data(), bytes.size()) || !f.commit()) {
    return f.error_number() != 0 ? f.error_number() : EIO;
  }
  return 0;
}

}  // namespace rw

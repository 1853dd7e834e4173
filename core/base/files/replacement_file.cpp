#include "core/base/files/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/base/files/write_seam.h"

namespace rw {

namespace {

constexpr int kNameTries = 64;
constexpr std::size_t kChunk = std::size_t{1} << 20;

std::string dir_of(const std::string& path);

// A link is followed as a kernel that protects shared directories follows
// it: a link in a sticky directory that others may write (/tmp) is taken
// only from its own owner, from the directory's owner or for the link's
// owner; anyone else could have planted it there to make a file of ours, or
// root's, be written over.
bool may_follow(const std::string& link, const struct stat& st) {
  struct stat dir {};
  if (::stat(dir_of(link).c_str(), &dir) != 0) return false;
  const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
  return !shared || st.st_uid == ::geteuid() || st.st_uid == dir.st_uid;
}

constexpr int kMaxLinks = 40;

// The file a target names: the file a symbolic link points at, so that the
// link is kept and its file replaced; otherwise the name itself. Empty,
// with errno set, for a link that must not be followed or a loop.
std::string resolved(const std::string& target) {
  std::string at = target;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
    if (!may_follow(at, st)) {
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

std::string dir_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string base_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name not taken yet is found by trying: pid, clock and the try number.
std::string fresh_name(const std::string& dir, const std::string& base, int attempt) {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  const unsigned long mix = (static_cast<unsigned long>(ts.tv_nsec) * 2654435761UL) ^
                            (static_cast<unsigned long>(::getpid()) << 8) ^
                            static_cast<unsigned long>(attempt);
  char tag[16];
  std::snprintf(tag, sizeof tag, "%06lx", mix & 0xFFFFFFUL);
  return (dir == "." ? std::string() : dir + "/") + base + "." + tag + ".tmp";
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

bool ReplacementFile::step() {
  const int e = seam_ != nullptr ? seam_->before_step() : 0;
  if (e == 0) return true;
  errno_ = e;
  return false;
}

bool ReplacementFile::write(const void* data, std::size_t n) {
  if (fd_ < 0 || failed_) return false;
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    if (!step()) {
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
  if (n > 0 && !step()) {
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

bool ReplacementFile::commit() {
  if (fd_ < 0) return false;
  bool ok = !failed_ && step();
  if (ok && ::fsync(fd_) != 0) {
    errno_ = errno;
    ok = false;
  }
  if (!close_fd()) ok = false;
  ok = ok && step();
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

int replace_file(const std::string& target, std::string_view bytes, WriteSeam* seam) {
  ReplacementFile f(seam);
  if (!f.open(target)) return f.error_number() != 0 ? f.error_number() : EIO;
  if (!f.write(bytes.data(), bytes.size()) || !f.commit()) {
    return f.error_number() != 0 ? f.error_number() : EIO;
  }
  return 0;
}

}  // namespace rw

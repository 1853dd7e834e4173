/*
 * Moves bytes between a medium and its file through one block buffer, used either for reading or
 * for writing. Reads refill it from a stdio stream; writes collect in it and flush() passes them
 * on, to a stream for a device or pipe, or to a replacement that takes the target's place only
 * when close() commits it. An open resets the shared state, and outcome_ as it stands at close()
 * decides whether a replacement is committed, kept as a partial file or dropped. The first failed
 * write is sticky: later writes fail until the next open.
 */
#include "core/base/state/media_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace rw {

void MediaFile::reset_buffer(bool text, bool writing) {
  // Allocated once at the write size and reused by later opens, so kBufferSize must not exceed
  // kWriteBufferSize.
  if (!buf_) buf_ = std::make_unique<uint8_t[]>(kWriteBufferSize);
  cap_ = writing ? kWriteBufferSize : kBufferSize;
  pos_ = 0;
  len_ = 0;
  text_ = text;
  writing_ = writing;
  failed_ = false;
  accepted_ = 0;
  at_marker_ = false;
  status_ = kEnd;
  // Starts as complete, so a close() with no other outcome set commits the replacement.
  outcome_ = Outcome::complete;
  counting_ = false;
  skipped_ = false;
  figures_ = FileFigures{};
}

bool MediaFile::open(const std::string& path, const char* mode, bool text, bool writing) {
  close();
  path_ = path;
  errno_ = 0;
  base_ = 0;
  // The partial-file results are cleared on opening, not on closing, because close() fills them in
  // and the caller reads them afterwards.
  partial_path_.clear();
  partial_whole_ = false;
  target_torn_ = false;
  partial_error_ = 0;
  file_ = std::fopen(path.c_str(), mode);
  if (file_ == nullptr) {
    errno_ = errno;
    return false;
  }
  // The stream's own buffer would only be a second copy: we hand it whole blocks.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  reset_buffer(text, writing);
  return true;
}

bool MediaFile::open_read(const std::string& path, bool text) {
  return open(path, "rb", text, false);
}

// O_NOCTTY keeps a terminal opened here from becoming the controlling one. Once fdopen succeeds
// the stream owns the descriptor, so it is closed directly only on the failure path.
bool MediaFile::open_special(const std::string& path, bool text) {
  close();
  path_ = path;
  errno_ = 0;
  base_ = 0;
  partial_path_.clear();
  partial_whole_ = false;
  target_torn_ = false;
  partial_error_ = 0;
  // The file is there already: nothing is created, nothing cut. Should a
  // regular file have taken its name meanwhile, it is not written here.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    errno_ = errno;
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISREG(st.st_mode) || (file_ = ::fdopen(fd, "wb")) == nullptr) {
    errno_ = errno != 0 ? errno : EEXIST;
    ::close(fd);
    return false;
  }
  std::setvbuf(file_, nullptr, _IONBF, 0);
  reset_buffer(text, true);
  return true;
}

bool MediaFile::open_write(const std::string& path, bool text, WriteSeam* seam) {
  struct stat st {};
  // A path that does not exist fails the stat and so takes the replacement route, like a regular
  // file.
  const bool special = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
  if (special) return open_special(path, text);
  close();
  path_ = path;
  errno_ = 0;
  base_ = 0;
  partial_path_.clear();
  partial_whole_ = false;
  target_torn_ = false;
  partial_error_ = 0;
  replacement_.use_seam(seam);
  if (!replacement_.open(path)) {
    errno_ = replacement_.error_number();
    return false;
  }
  reset_buffer(text, true);
  return true;
}

// Takes the result of the last flush, since a replacement lacking its final block must not be
// committed even when the outcome is complete. Returns true only if nothing failed; a stopped run
// whose partial file was kept still counts as success.
bool MediaFile::close_replacement(bool flushed) {
  bool ok = flushed;
  if (outcome_ == Outcome::complete && ok) {
    if (replacement_.commit()) return true;
    errno_ = replacement_.error_number();
    if (!replacement_.left_partial().empty()) {
      partial_path_ = replacement_.left_partial();
      partial_whole_ = true;
      target_torn_ = replacement_.target_torn();
    }
    return false;
  }
  // Stopped: the file keeps its old contents; what the run wrote, if
  // anything, is kept beside it for the operator to look at.
  if (outcome_ == Outcome::none || replacement_.size() == 0) {
    replacement_.discard();
    return ok;
  }
  const std::string partial = path_ + kPartialSuffix;
  if (replacement_.keep_as(partial)) {
    partial_path_ = partial;
  } else {
    partial_error_ = replacement_.error_number();
    // An earlier flush error stays in errno_ as the first cause; the failure to keep the partial
    // file is then found only in partial_error_.
    if (ok) {
      errno_ = partial_error_;
      ok = false;
    }
  }
  return ok;
}

bool MediaFile::close() {
  if (!is_open()) return true;
  bool ok = true;
  // Flushing must come before the commit or fclose, as the last block is still in the buffer.
  if (writing_) ok = flush();
  if (replacement_.is_open()) {
    ok = close_replacement(ok);
  } else if (std::fclose(file_) != 0 && writing_) {
    if (ok) errno_ = errno;
    ok = false;
  }
  file_ = nullptr;
  // Both pos_ == len_ and pos_ == cap_ hold now, so the buffer looks used up for reading and full
  // for writing.
  pos_ = len_ = cap_ = kBufferSize;
  return ok;
}

bool MediaFile::refill() {
  if (file_ == nullptr || writing_ || at_marker_ || status_ == kError) return false;
  // base_ is the file offset of the buffer's first byte: with base_ 4096 and a block of 100 taken,
  // the next block starts at 4196.
  base_ += static_cast<int64_t>(len_);
  pos_ = 0;
  len_ = std::fread(buf_.get(), 1, kBufferSize, file_);
  if (counting_ && len_ > 0) {
    figures_.bytes += static_cast<int64_t>(len_);
    figures_.sums.add(buf_.get(), len_);
  }
  // A short block is handed out first; end or error is decided only by a read that yields nothing.
  if (len_ > 0) return true;
  if (std::ferror(file_)) errno_ = errno;
  status_ = std::ferror(file_) ? kError : kEnd;
  return false;
}

int64_t MediaFile::skip(int64_t n) {
  int64_t done = 0;
  if (text_) {
    while (done < n && get() >= 0) ++done;
    return done;
  }
  // A regular file is skipped by a seek: the same bytes, without reading them.
  const int64_t size = regular_size();
  // Seeking is right only with the buffer drained, when no bytes taken from the stream are still
  // waiting. In a file of 1000 bytes at offset 200, skip(900) jumps 800; the loop below then meets
  // the end and 800 is returned.
  if (size >= 0 && pos_ == len_ && !at_marker_ && status_ != kError) {
    const int64_t at = offset();
    const int64_t jump = std::max<int64_t>(0, std::min(n, size - at));
    if (jump > 0 && fseeko(file_, static_cast<off_t>(at + jump), SEEK_SET) == 0) {
      base_ = at + jump;
      pos_ = len_ = 0;
      done = jump;
      // The running figures now lack the bytes jumped over, so whole_figures() has to start again
      // from offset 0.
      skipped_ = true;
    }
  }
  while (done < n) {
    if (pos_ == len_ && !refill()) break;
    std::size_t take = len_ - pos_;
    if (static_cast<int64_t>(take) > n - done) take = static_cast<std::size_t>(n - done);
    pos_ += take;
    done += static_cast<int64_t>(take);
  }
  return done;
}

bool MediaFile::flush() {
  if (!is_open() || !writing_) return false;
  if (failed_) return false;
  if (pos_ > 0) {
    bool written;
    if (replacement_.is_open()) {
      const std::size_t before = replacement_.size();
      written = replacement_.write(buf_.get(), pos_);
      // Counted by growth, so that a write that fails part way still adds what was taken.
      accepted_ += static_cast<int64_t>(replacement_.size() - before);
      if (!written) errno = replacement_.error_number();
    } else {
      const std::size_t done = std::fwrite(buf_.get(), 1, pos_, file_);
      accepted_ += static_cast<int64_t>(done);
      written = done == pos_;
    }
    if (!written) {
      errno_ = errno;
      failed_ = true;
      pos_ = cap_;  // every later put comes back here and fails
      return false;
    }
    pos_ = 0;
  }
  return true;
}

bool MediaFile::write_at(int64_t offset, const uint8_t* p, std::size_t n) {
  // A refused range returns false and changes nothing, whereas a failed write into the replacement
  // below makes the whole medium fail.
  if (failed_ || !writing_ || !can_seek() || offset < 0 ||
      offset + static_cast<int64_t>(n) > given()) {
    return false;
  }
  // The part the system has taken already is written over in the file.
  if (offset < accepted_) {
    // With accepted_ 1000, 30 bytes at offset 990 split into 10 written in the file and 20 copied
    // to the start of the buffer, which begins at offset accepted_.
    const std::size_t in_file =
        static_cast<std::size_t>(std::min<int64_t>(static_cast<int64_t>(n), accepted_ - offset));
    if (!replacement_.write_at(static_cast<std::size_t>(offset), p, in_file)) {
      errno_ = replacement_.error_number();
      failed_ = true;
      pos_ = cap_;
      return false;
    }
    offset += static_cast<int64_t>(in_file);
    p += in_file;
    n -= in_file;
  }
  if (n > 0) std::memcpy(buf_.get() + (offset - accepted_), p, n);
  return true;
}

// Splits the range as write_at() does, so bytes not yet flushed are read back too; a failure here
// leaves the medium usable.
bool MediaFile::read_at(int64_t offset, uint8_t* p, std::size_t n) const {
  if (!writing_ || !can_seek() || offset < 0 || offset + static_cast<int64_t>(n) > given()) {
    return false;
  }
  if (offset < accepted_) {
    const std::size_t in_file =
        static_cast<std::size_t>(std::min<int64_t>(static_cast<int64_t>(n), accepted_ - offset));
    if (!replacement_.read_at(static_cast<std::size_t>(offset), p, in_file)) return false;
    offset += static_cast<int64_t>(in_file);
    p += in_file;
    n -= in_file;
  }
  if (n > 0) std::memcpy(p, buf_.get() + (offset - accepted_), n);
  return true;
}

bool MediaFile::write(const char* p, std::size_t n) {
  if (failed_ || !is_open()) return false;
  while (n > 0) {
    // A full buffer is flushed only when another byte arrives, so data ending exactly at cap_
    // waits for the next write or close().
    if (pos_ == cap_ && !flush()) return false;
    std::size_t take = cap_ - pos_;
    if (take > n) take = n;
    std::memcpy(buf_.get() + pos_, p, take);
    pos_ += take;
    p += take;
    n -= take;
  }
  return true;
}

bool MediaFile::fill(uint8_t c, int64_t n) {
  if (failed_ || !is_open()) return false;
  while (n > 0) {
    if (pos_ == cap_ && !flush()) return false;
    std::size_t take = cap_ - pos_;
    // Compared as 64-bit values, so n is narrowed only once it is known to fit the room left.
    if (static_cast<int64_t>(take) > n) take = static_cast<std::size_t>(n);
    std::memset(buf_.get() + pos_, c, take);
    pos_ += take;
    n -= static_cast<int64_t>(take);
  }
  return true;
}

// Gives the figures of the whole file without disturbing the reading. After 300 of 1000 bytes,
// with none skipped, it copies the running figures and reads just the other 700. What is not a
// regular file cannot be read again, so it gets the figures so far.
std::optional<FileFigures> MediaFile::whole_figures() {
  if (!counting_ || file_ == nullptr || writing_ || status_ == kError) return std::nullopt;
  if (regular_size() < 0) return figures_;
  // The stream stands after the last block taken.
  const off_t here = static_cast<off_t>(base_ + static_cast<int64_t>(len_));
  FileFigures f = skipped_ ? FileFigures{} : figures_;
  if (fseeko(file_, skipped_ ? 0 : here, SEEK_SET) != 0) return std::nullopt;
  std::vector<uint8_t> block(kBufferSize);
  bool ok = true;
  for (;;) {
    const std::size_t n = std::fread(block.data(), 1, block.size(), file_);
    f.bytes += static_cast<int64_t>(n);
    f.sums.add(block.data(), n);
    if (n == block.size()) continue;
    ok = std::ferror(file_) == 0;
    break;
  }
  // Clears the end and error marks this extra pass left, which refill() would otherwise take for
  // its own.
  std::clearerr(file_);
  if (fseeko(file_, here, SEEK_SET) != 0 || !ok) return std::nullopt;
  return f;
}

// Asks by path_ and needs an open stream, so it is -1 during a replacement write as well as for a
// device or pipe.
int64_t MediaFile::regular_size() const {
  std::error_code ec;
  if (file_ == nullptr || !std::filesystem::is_regular_file(path_, ec)) return -1;
  const auto n = std::filesystem::file_size(path_, ec);
  return ec ? -1 : static_cast<int64_t>(n);
}

// Reads through a second stream, leaving the medium's own position alone. Returns a line counted
// from 1, 0 if the file cannot be opened, or -1 if stop asked to end.
int64_t MediaFile::line_of_last_byte(bool (*stop)(const void*), const void* arg) const {
  std::FILE* f = std::fopen(path_.c_str(), "rb");
  if (f == nullptr) return 0;
  const int64_t end = offset() - 1;  // the last byte taken is on the line asked for
  int64_t line = 1;
  int64_t at = 0;
  char chunk[1 << 14];
  while (at < end) {
    if (stop != nullptr && stop(arg)) {
      line = -1;
      break;
    }
    const std::size_t want =
        static_cast<std::size_t>(std::min<int64_t>(end - at, static_cast<int64_t>(sizeof chunk)));
    const std::size_t got = std::fread(chunk, 1, want, f);
    if (got == 0) break;
    for (std::size_t i = 0; i < got; ++i) line += chunk[i] == '\n' ? 1 : 0;
    at += static_cast<int64_t>(got);
  }
  std::fclose(f);
  return line;
}

}  // namespace rw

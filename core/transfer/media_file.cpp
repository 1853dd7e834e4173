/*
 * Reads or writes a file through one block buffer, which open sets up for a single direction. When
 * reading, the bytes from pos_ to len_ are still to be delivered; when writing, the first pos_
 * bytes wait for flush. A write error therefore may not show until a later call or close, and
 * failed_ then stays set until the next open.
 */
#include "core/transfer/media_file.h"

#include <cstring>

namespace rw {

bool MediaFile::open(const std::string& path, const char* mode, bool text, bool writing) {
  close();
  file_ = std::fopen(path.c_str(), mode);
  if (file_ == nullptr) return false;
  // The stream's own buffer would only be a second copy: we hand it whole blocks.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  if (!buf_) buf_ = std::make_unique<uint8_t[]>(kBufferSize);
  pos_ = 0;
  len_ = 0;
  text_ = text;
  writing_ = writing;
  failed_ = false;
  at_marker_ = false;
  status_ = kEnd;
  return true;
}

bool MediaFile::open_read(const std::string& path, bool text) {
  return open(path, "rb", text, false);
}

bool MediaFile::open_write(const std::string& path, bool text) {
  return open(path, "wb", text, true);
}

bool MediaFile::close() {
  if (file_ == nullptr) return true;
  bool ok = true;
  if (writing_) ok = flush();
  // fclose stands first so that it runs for a reader too; its failure counts only for a writer,
  // whose data may be lost.
  if (std::fclose(file_) != 0 && writing_) ok = false;
  file_ = nullptr;
  // Makes the buffer look both read out and full; refill and flush then refuse, since file_ is
  // null.
  pos_ = len_ = kBufferSize;
  return ok;
}

bool MediaFile::refill() {
  if (file_ == nullptr || writing_ || at_marker_ || status_ == kError) return false;
  pos_ = 0;
  len_ = std::fread(buf_.get(), 1, kBufferSize, file_);
  // A short read counts as success: an end or an error is looked at only when a call reads
  // nothing.
  if (len_ > 0) return true;
  status_ = std::ferror(file_) ? kError : kEnd;
  return false;
}

// Returns less than n when the data ends first. With 100 bytes buffered and n = 250, a binary skip
// passes 100, refills and passes 150 more.
int64_t MediaFile::skip(int64_t n) {
  int64_t done = 0;
  if (text_) {
    while (done < n && get() >= 0) ++done;
    return done;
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
  if (file_ == nullptr || !writing_) return false;
  if (failed_) return false;
  if (pos_ > 0) {
    std::size_t done = std::fwrite(buf_.get(), 1, pos_, file_);
    if (done != pos_) {
      failed_ = true;
      pos_ = kBufferSize;  // every later put comes back here and fails
      return false;
    }
    pos_ = 0;
  }
  return true;
}

bool MediaFile::write(const char* p, std::size_t n) {
  if (failed_ || file_ == nullptr) return false;
  while (n > 0) {
    if (pos_ == kBufferSize && !flush()) return false;
    std::size_t take = kBufferSize - pos_;
    if (take > n) take = n;
    std::memcpy(buf_.get() + pos_, p, take);
    pos_ += take;
    p += take;
    n -= take;
  }
  return true;
}

bool MediaFile::fill(uint8_t c, int64_t n) {
  if (failed_ || file_ == nullptr) return false;
  while (n > 0) {
    if (pos_ == kBufferSize && !flush()) return false;
    std::size_t take = kBufferSize - pos_;
    if (static_cast<int64_t>(take) > n) take = static_cast<std::size_t>(n);
    std::memset(buf_.get() + pos_, c, take);
    pos_ += take;
    n -= static_cast<int64_t>(take);
  }
  return true;
}

}  // namespace rw

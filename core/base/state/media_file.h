// A read or write file of a file medium: a large private buffer over a stdio
// stream, so that the formats can take and give one byte at a time at the
// cost of a few instructions. Text mode behaves like the DOS run time: every
// line end is written as CR LF, CR bytes are skipped on reading and a byte
// 1Ah ends the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/files/replacement_file.h"
#include "core/base/state/checksums.h"

namespace rw {

class WriteSeam;

class MediaFile {
 public:
  static constexpr int kEnd = -1;    // end of the file (or the 1Ah marker in text mode)
  static constexpr int kError = -3;  // the stream reported a read error

  MediaFile() = default;
  MediaFile(const MediaFile&) = delete;
  MediaFile& operator=(const MediaFile&) = delete;
  ~MediaFile() { close(); }

  // Opens for reading or writing; text selects the line-end emulation.
  // False when the file cannot be opened. A write file that is a regular
  // file (or none yet) is written as a new version beside it (see
  // ReplacementFile) and takes its name only when the run was complete;
  // anything else (a device, a FIFO, standard output) is written directly.
  bool open_read(const std::string& path, bool text);
  bool open_write(const std::string& path, bool text, WriteSeam* seam = nullptr);
  // How the run that wrote the file ended: complete (the new version
  // replaces the file at close; what a write file expects unless told
  // otherwise), stopped (the file stays as it was and what was written is
  // kept as the partial file, unless it is empty) or never run (the new version is dropped).
  void mark_complete() { outcome_ = Outcome::complete; }
  void mark_stopped() { outcome_ = Outcome::stopped; }
  void mark_not_run() { outcome_ = Outcome::none; }
  // Flushes (a write file) and closes; false when the last flush (or the
  // replacement) failed.
  bool close();
  bool is_open() const { return file_ != nullptr || replacement_.is_open(); }
  // The temporary files of ended runs that open_write removed beside it.
  const std::vector<std::string>& stale_removed() const { return replacement_.stale_removed(); }
  // After a close that kept the data of a stopped run: where it is (the
  // write file's name and ".partial"); else empty.
  const std::string& partial_path() const { return partial_path_; }
  // Also after a complete run whose write file has other names (hard links)
  // and could not be filled in place: the whole new version waits there;
  // partial_whole() then tells so, and target_torn() whether the write
  // file was written into (its old contents gone, the new ones cut short).
  bool partial_whole() const { return partial_whole_; }
  bool target_torn() const { return target_torn_; }
  // After a close that could not keep it there: why (an errno value); else 0.
  int partial_error() const { return partial_error_; }
  static constexpr const char* kPartialSuffix = ".partial";
  bool writing() const { return writing_; }
  bool text() const { return text_; }

  // Next byte 0-255, kEnd or kError. Text mode drops CR and ends at 1Ah.
  int get() {
    for (;;) {
      if (pos_ == len_ && !refill()) return status_;
      int c = buf_[pos_++];
      if (!text_) return c;
      if (c == '\r') continue;
      if (c == 0x1A) {
        pos_ = len_;
        at_marker_ = true;
        status_ = kEnd;
        return kEnd;
      }
      return c;
    }
  }

  // Bytes already in the buffer (no refill) and where they start.
  std::size_t buffered() const { return len_ - pos_; }
  const uint8_t* peek() const { return buf_.get() + pos_; }
  // Refills an empty buffer; the bytes now buffered, 0 at the end or on an
  // error (status() tells which). Binary reading only: no CR or 1Ah rule.
  std::size_t fill_buffer() {
    if (pos_ == len_ && !refill()) return 0;
    return len_ - pos_;
  }
  void advance(std::size_t n) { pos_ += n; }
  int status() const { return status_; }

  // Reads and discards up to n bytes; the number actually skipped.
  int64_t skip(int64_t n);

  // A read file just opened: the bytes taken from the stream are summed
  // from now on, for the file's own figures.
  void count_figures() {
    counting_ = true;
    figures_ = FileFigures{};
    skipped_ = false;
  }
  // The figures of the whole file as this stream reads it: the bytes taken
  // so far and the rest up to its end, read now (a file passed over by a
  // seek is read from its start). The place of the next byte is kept. For a
  // stream that is no regular file (its end cannot be awaited), what it
  // gave so far. Nothing when not counted or after a read error.
  std::optional<FileFigures> whole_figures();

  // One byte as given (a binary file). False once the stream failed.
  bool put(uint8_t c) {
    if (pos_ == cap_ && !flush()) return false;
    buf_[pos_++] = c;
    return true;
  }
  // Room for n (at most capacity()) bytes to be written in place and made
  // part of the file with commit; null once the stream failed.
  uint8_t* reserve(std::size_t n) {
    if (cap_ - pos_ < n && !flush()) return nullptr;
    return buf_.get() + pos_;
  }
  void commit(std::size_t n) { pos_ += n; }
  // Bytes of a write file waiting in the buffer.
  std::size_t buffered_out() const { return pos_; }
  // Raw bytes (text mode: the caller has written its line ends with put_line_end).
  bool write(const char* p, std::size_t n);
  // n copies of c.
  bool fill(uint8_t c, int64_t n);
  // A line end: CR LF in text mode, LF in binary mode.
  bool put_line_end() {
    if (text_ && !put('\r')) return false;
    return put('\n');
  }
  // Hands the buffered bytes to the stream; false once the stream failed.
  bool flush();
  // A write file that can be written anywhere in what it was given: the
  // new version beside a regular file. A device, a FIFO or standard output
  // takes bytes only in order.
  bool can_seek() const { return replacement_.is_open(); }
  // Writes n bytes over those given from offset on (offset + n at most
  // given()), in the buffer or in the file. False once the stream failed
  // (a failure here fails the stream) or when the file cannot seek.
  bool write_at(int64_t offset, const uint8_t* p, std::size_t n);
  // Reads back n bytes given from offset on (offset + n at most given());
  // false when the file cannot seek or the system cannot give them.
  bool read_at(int64_t offset, uint8_t* p, std::size_t n) const;
  bool failed() const { return failed_; }
  // A write file: the bytes the system has accepted, and those given to the
  // file so far (accepted or still in the buffer; once it failed, accepted).
  int64_t accepted() const { return accepted_; }
  int64_t given() const { return failed_ ? accepted_ : accepted_ + static_cast<int64_t>(pos_); }

  // The name it was opened with, and the system's error number of the last
  // failure (opening, reading or writing); 0 when there was none.
  const std::string& path() const { return path_; }
  int error_number() const { return errno_; }
  // The size of a read file that is a regular file; -1 for anything else
  // (a pipe, a device such as /dev/zero), whose end cannot be told ahead.
  int64_t regular_size() const;
  // Bytes taken from a read file so far.
  int64_t offset() const { return base_ + static_cast<int64_t>(pos_); }
  // The line (from 1) that holds the last byte taken from a read file,
  // counted by reading the file again; 0 when it cannot be read. Only for a
  // message after a failure: it costs a pass over the file, which `stop`
  // (asked once per chunk read; may be null) cuts short: then -1.
  int64_t line_of_last_byte(bool (*stop)(const void*) = nullptr, const void* arg = nullptr) const;

  // A read file is taken in blocks of kBufferSize (they stay in the cache
  // while they are parsed); a write file is handed on in blocks of
  // kWriteBufferSize (fewer, larger writes).
  static constexpr std::size_t kBufferSize = 1 << 16;
  static constexpr std::size_t kWriteBufferSize = 1 << 18;
  // The block size of the file as it is open.
  std::size_t capacity() const { return cap_; }

 private:
  enum class Outcome { none, complete, stopped };
  bool open(const std::string& path, const char* mode, bool text, bool writing);
  // A device or FIFO as the write file: written directly.
  bool open_special(const std::string& path, bool text);
  void reset_buffer(bool text, bool writing);
  bool refill();
  bool close_replacement(bool flushed);

  std::FILE* file_ = nullptr;
  ReplacementFile replacement_;  // open while a new version is written
  Outcome outcome_ = Outcome::none;
  std::string partial_path_;
  bool partial_whole_ = false;
  bool target_torn_ = false;
  int partial_error_ = 0;
  std::string path_;
  int errno_ = 0;
  int64_t base_ = 0;      // file offset of buf_[0] while reading
  int64_t accepted_ = 0;  // bytes the stream took while writing
  std::unique_ptr<uint8_t[]> buf_;
  // Both at kBufferSize while closed, so that get and put fail without a buffer.
  std::size_t pos_ = kBufferSize;
  std::size_t len_ = kBufferSize;
  std::size_t cap_ = kBufferSize;
  bool text_ = false;
  bool writing_ = false;
  bool failed_ = false;
  bool at_marker_ = false;
  int status_ = kEnd;
  bool counting_ = false;  // count_figures
  bool skipped_ = false;   // bytes were passed over by a seek
  FileFigures figures_;    // of the bytes taken from the stream
};

}  // namespace rw

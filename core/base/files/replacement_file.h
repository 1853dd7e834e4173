// A new version of a file, written beside it under a fresh name and made
// the file by one rename: at every instant the file's name holds the old
// contents or the new ones, never a part (a file with hard links excepted,
// see commit). The fresh file is created
// exclusively (O_CREAT | O_EXCL, never through a symbolic link) in the
// directory of the file it replaces, so that the rename stays on one file
// system.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/files/write_seam.h"

namespace rw {

class ReplacementFile {
 public:
  explicit ReplacementFile(WriteSeam* seam = nullptr) : seam_(seam) {}
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  // A version neither committed nor kept is removed.
  ~ReplacementFile() { discard(); }
  void use_seam(WriteSeam* seam) { seam_ = seam; }

  // Creates the fresh file beside target, as TARGET.HOST.PID.XXXXXX.tmp
  // (this host's name, this process's id). A target that is a symbolic link
  // to a file has that file replaced (the link stays). The new file gets
  // the old one's permission bits. False with error_number() set. First
  // removes the temporary files of the target that runs on this host left
  // when they ended unfinished (their process no longer runs; our regular
  // files only): see stale_removed().
  bool open(const std::string& target);
  // The temporary files the last open removed (their paths).
  const std::vector<std::string>& stale_removed() const { return stale_; }
  bool is_open() const { return fd_ >= 0; }
  // Appends n bytes. False once a write failed (error_number() tells why).
  bool write(const void* data, std::size_t n);
  // Writes n bytes over what the version holds from offset on (offset + n
  // at most size()); a write step like an append. False once a write failed.
  bool write_at(std::size_t offset, const void* data, std::size_t n);
  // Reads n bytes that the version holds from offset on; false when the
  // system cannot give them.
  bool read_at(std::size_t offset, void* data, std::size_t n) const;
  // Syncs the new version and renames it over the target. False (the
  // target untouched, the new version removed) when a step fails. A target
  // with more than one name (hard links) is the exception: the new version
  // is copied into it, so that every name sees it; it waits as
  // TARGET.partial until the copy is whole, and stays there when the copy
  // fails (the target is then incomplete): see left_partial().
  bool commit();
  // After a commit that failed filling a target with hard links in place:
  // the path of the whole new version it left (TARGET.partial), else empty;
  // and whether the target was written into before the copy stopped (its
  // old contents are then lost, the new ones incomplete).
  const std::string& left_partial() const { return left_partial_; }
  bool target_torn() const { return target_torn_; }
  // Removes the new version; the target stays as it was.
  void discard();
  // Keeps what was written under path (on the target's file system), the
  // target untouched. False when the rename fails (the version is removed).
  bool keep_as(const std::string& path);

  const std::string& target() const { return target_; }
  const std::string& temp_path() const { return temp_; }
  int error_number() const { return errno_; }
  // True once a write failed.
  bool failed() const { return failed_; }
  // Bytes written so far.
  std::size_t size() const { return size_; }
  // Bytes handed to the disk's write-back as the file grew (whole steps of
  // kWriteBehind), so that commit's fsync finds little left to write.
  std::size_t written_behind() const { return behind_; }

  static constexpr std::size_t kWriteBehind = std::size_t{4} << 20;

 private:
  bool step(WriteStep what);  // the seam's answer; false with errno_ set when it fails the step
  bool sync();                // the version's bytes to the disk; false with errno_ set
  bool fill_in_place();
  bool close_fd();
  void write_behind();

  WriteSeam* seam_;
  std::string target_;
  std::string temp_;
  std::vector<std::string> stale_;
  std::string left_partial_;
  bool target_torn_ = false;
  int fd_ = -1;
  int errno_ = 0;
  std::size_t size_ = 0;
  std::size_t behind_ = 0;
  bool failed_ = false;
};

// The whole of bytes as the new contents of target. 0, or the errno value
// of the step that failed (the target then holds its old contents). stale:
// where the temporary files of ended runs that it removed are listed.
int replace_file(const std::string& target, std::string_view bytes, WriteSeam* seam = nullptr,
                 std::vector<std::string>* stale = nullptr);

}  // namespace rw

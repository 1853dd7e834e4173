// The open ROM.CFG: its bytes as read when it was opened and as changed
// since, the path it was found at (for messages), whether it may be written
// and how many catalogue operations hold it open. A change stays in memory
// until it is committed: then the whole new file replaces the old one, so
// that the file on disk is always the old version or the new one.
#pragma once

#include <string>

namespace rw {

class CatalogueFile {
 public:
  CatalogueFile() = default;
  CatalogueFile(const CatalogueFile&) = delete;
  CatalogueFile& operator=(const CatalogueFile&) = delete;

  bool is_open() const { return open_; }
  const std::string& path() const { return path_; }
  bool writable() const { return writable_; }
  // The file's bytes; every line read or written is in here.
  const std::string& bytes() const { return bytes_; }
  std::string& change() {
    dirty_ = true;
    return bytes_;
  }
  // Changed since it was opened or last committed.
  bool dirty() const { return dirty_; }
  // The bytes now match the disk (after a commit, or after reading it again).
  void settle(std::string bytes) {
    bytes_ = std::move(bytes);
    dirty_ = false;
  }

  void adopt(std::string bytes, std::string path, bool writable) {
    failure.clear();
    write_open_error = 0;
    bytes_ = std::move(bytes);
    path_ = std::move(path);
    writable_ = writable;
    dirty_ = false;
    open_ = true;
  }
  void close() {
    open_ = false;
    dirty_ = false;
    bytes_.clear();
    depth = 0;
    changing = false;
  }

  int depth = 0;  // nested romdef_open calls still holding the file
  // A change runs under the catalogue's lock (romdef_change): one inside it
  // runs in the same lock.
  bool changing = false;
  // Why the last line could not be read or written, or the last change not
  // put on the disk, since the file was opened (kept after the close).
  std::string failure;
  int write_open_error = 0;  // a read-only catalogue: why it did not open for writing

 private:
  std::string bytes_;
  std::string path_;
  bool writable_ = false;
  bool dirty_ = false;
  bool open_ = false;
};

}  // namespace rw

// The open ROM.CFG: a file handle that closes itself, the path it was found
// at (for messages) and how many catalogue operations hold it open.
#pragma once

#include <cstdio>
#include <string>

namespace rw {

class CatalogueFile {
 public:
  CatalogueFile() = default;
  CatalogueFile(const CatalogueFile&) = delete;
  CatalogueFile& operator=(const CatalogueFile&) = delete;
  ~CatalogueFile() { close(); }

  bool is_open() const { return file_ != nullptr; }
  std::FILE* get() const { return file_; }
  const std::string& path() const { return path_; }
  bool writable() const { return writable_; }

  void adopt(std::FILE* f, std::string path, bool writable) {
    close();
    file_ = f;
    path_ = std::move(path);
    writable_ = writable;
  }
  void close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    depth = 0;
  }

  int depth = 0;  // nested romdef_open calls still holding the file

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  bool writable_ = false;
};

}  // namespace rw

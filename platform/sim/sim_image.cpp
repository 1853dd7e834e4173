/*
 * Keeps a part's contents in a raw file. An empty path means no file: loading gives a blank part,
 * nothing is refused and saving succeeds. Loading hides every failure behind a blank part, so
 * sim_image_refusal has to be asked to tell a missing file from an unusable one.
 */
#include "platform/sim/sim_image.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "core/base/files/replacement_file.h"
#include "core/base/text/strf.h"

namespace rw {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::vector<uint8_t> sim_image_load(const std::string& path, std::size_t size) {
  std::vector<uint8_t> blank(size, 0xFF);
  if (path.empty()) return blank;
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) return blank;
  std::vector<uint8_t> contents(size);
  if (std::fread(contents.data(), 1, size, f.get()) != size) return blank;
  // A longer file also fills the buffer, so only a further read that hits the end proves the size.
  if (std::fgetc(f.get()) != EOF) return blank;  // a part of another size
  return contents;
}

std::string sim_image_refusal(const std::string& path, std::size_t size) {
  if (path.empty()) return {};
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return {};
    return "cannot be read: " + std::string(std::strerror(errno));
  }
  if (!S_ISREG(st.st_mode)) return "is not a regular file";
  if (static_cast<uintmax_t>(st.st_size) != size) {
    return strf("holds %lld bytes, the part in the socket %zu", static_cast<long long>(st.st_size),
                size);
  }
  // stat succeeds without read permission on the file, so only opening it shows whether it can be
  // read.
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) return "cannot be read: " + std::string(std::strerror(errno));
  return {};
}

bool sim_image_save(const std::string& path, const std::vector<uint8_t>& contents, WriteSeam* seam,
                    int* error_number) {
  if (path.empty()) return true;
  const int e = replace_file(
      path, std::string_view(reinterpret_cast<const char*>(contents.data()), contents.size()),
      seam);
  // Set to 0 on success as well, but left untouched when the path is empty.
  if (error_number != nullptr) *error_number = e;
  return e == 0;
}

}  // namespace rw

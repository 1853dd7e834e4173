#include "platform/sim/sim_image.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include "core/base/files/replacement_file.h"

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
  if (std::fgetc(f.get()) != EOF) return blank;  // a part of another size
  return contents;
}

bool sim_image_save(const std::string& path, const std::vector<uint8_t>& contents, WriteSeam* seam,
                    int* error_number) {
  if (path.empty()) return true;
  const int e = replace_file(
      path, std::string_view(reinterpret_cast<const char*>(contents.data()), contents.size()),
      seam);
  if (error_number != nullptr) *error_number = e;
  return e == 0;
}

}  // namespace rw

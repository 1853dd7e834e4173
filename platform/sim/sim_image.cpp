#include "platform/sim/sim_image.h"

#include <cstdio>
#include <memory>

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

bool sim_image_save(const std::string& path, const std::vector<uint8_t>& contents) {
  if (path.empty()) return true;
  const std::string temp = path + ".tmp";
  {
    File f(std::fopen(temp.c_str(), "wb"));
    if (!f) return false;
    const bool written =
        std::fwrite(contents.data(), 1, contents.size(), f.get()) == contents.size();
    if (std::fflush(f.get()) != 0 || !written) {
      f.reset();
      std::remove(temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace rw

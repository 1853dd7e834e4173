// A temporary directory tree for the file browser, entered as the current
// directory for the test's duration (the browser itself never changes it).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"
#include "ui_fixture.h"

namespace rw::test {

struct BrowserFixture : UiFixture {
  TempDir tmp;  // the current directory while the test runs
  std::string root = tmp.path().string();

  BrowserFixture() { ::chmod(root.c_str(), 0755); }
  ~BrowserFixture() {
    // A directory the test made unreadable must be removable again.
    std::error_code ec;
    std::filesystem::permissions(root + "/LOCKED", std::filesystem::perms::owner_all, ec);
  }

  // Creates a file (and its directories) below the tree with `size` bytes.
  void file(const std::string& rel, std::size_t size = 1) {
    const std::filesystem::path p = std::filesystem::path(root) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << std::string(size, 'x');
  }
  void dir(const std::string& rel) { std::filesystem::create_directories(root + "/" + rel); }
  std::string cwd() const { return std::filesystem::current_path().string(); }
};

}  // namespace rw::test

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

#include "ui_fixture.h"

namespace rw::test {

struct BrowserFixture : UiFixture {
  std::filesystem::path old_cwd = std::filesystem::current_path();
  std::string root;

  BrowserFixture() {
    std::string pattern = "/tmp/rwfb.XXXXXX";
    root = ::mkdtemp(pattern.data());
    ::chmod(root.c_str(), 0755);
    std::filesystem::current_path(root);
  }
  ~BrowserFixture() {
    std::filesystem::current_path(old_cwd);
    std::error_code ec;
    std::filesystem::permissions(root + "/LOCKED", std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(root, ec);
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

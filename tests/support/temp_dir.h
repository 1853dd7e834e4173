// The one temporary-directory helper of the tests: a fresh directory under
// the system's temporary directory, removed with everything in it when the
// object goes. It can hold a copy of the example workspace (examples/: ROM.CFG,
// VC.CFG and the sample images) and can be the current directory meanwhile.
// Before it goes, every job log the test left in it (a file named *.jsonl)
// is read line by line with the strict JSON reader: a line that is not one
// valid UTF-8 JSON object fails the test that wrote it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "support/strict_json.h"

namespace rw::test {

class TempDir {
 public:
  struct Use {
    bool enter = true;      // the current directory until the object goes
    bool examples = false;  // starts as a copy of examples/
  };

  TempDir() : TempDir(Use{}) {}
  explicit TempDir(Use use) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "romw-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp: " + tmpl);
    path_ = tmpl;
    if (use.examples) {
      // ROMW_SOURCE_DIR: defined for every test program by tests/CMakeLists.txt.
      std::filesystem::copy(std::filesystem::path(ROMW_SOURCE_DIR) / "examples", path_,
                            std::filesystem::copy_options::recursive);
    }
    if (use.enter) {
      old_ = std::filesystem::current_path();
      std::filesystem::current_path(path_);
    }
  }
  ~TempDir() {
    check_job_logs();
    std::error_code ec;
    if (!old_.empty()) std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  void check_job_logs() const {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      // A link (to a file a test planted, not a log) is not followed.
      if (it->path().extension() != ".jsonl" ||
          !std::filesystem::is_regular_file(it->symlink_status(ec)))
        continue;
      std::ifstream in(it->path(), std::ios::binary);
      int number = 0;
      for (std::string line; std::getline(in, line);) {
        ++number;
        const std::string problem = StrictJson::object_problem(line);
        if (!problem.empty()) {
          ADD_FAILURE() << it->path().filename().string() << " line " << number << ": " << problem
                        << "\n"
                        << line;
        }
      }
    }
  }

  std::filesystem::path path_;
  std::filesystem::path old_;  // empty: the current directory was not changed
};

}  // namespace rw::test

// A scratch directory for the fuzz targets that touch files: made once per
// process (under $ROMW_FUZZ_SCRATCH when scripts/fuzz sets it, else /tmp),
// holding a copy of the example configuration, and made the current
// directory. reset() puts the copied files back as they were.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace rw::fuzz {

class Workspace {
 public:
  static Workspace& get() {
    static Workspace ws;  // one per fuzzing process; nothing of the program uses it
    return ws;
  }
  const std::filesystem::path& dir() const { return dir_; }

  // Removes every file but the configuration and restores the configuration.
  void reset() {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_, ec)) {
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
      fs::remove_all(e.path(), ec);
    }
    const fs::path examples = fs::path(ROMW_SOURCE_DIR) / "examples";
    for (const char* name : {"ROM.CFG", "VC.CFG"}) {
      if (fs::exists(examples / name)) {
        fs::copy_file(examples / name, dir_ / name, fs::copy_options::overwrite_existing, ec);
      }
    }
  }

 private:
  Workspace() {
    const char* base = std::getenv("ROMW_FUZZ_SCRATCH");
    std::string tmpl = std::string(base != nullptr ? base : "/tmp") + "/romw_fuzz_XXXXXX";
    if (mkdtemp(tmpl.data()) == nullptr) std::abort();
    dir_ = tmpl;
    reset();
    std::filesystem::current_path(dir_);
  }
  std::filesystem::path dir_;
};

}  // namespace rw::fuzz

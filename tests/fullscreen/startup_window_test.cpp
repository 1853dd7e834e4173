// The message window's first lines after start-up: "Memory size = ..." is
// always the first, and what start-up found (a catalogue that may only be
// read) comes after it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace rw {
namespace {

using test::run_screen;
using test::ScreenWorkspace;

std::vector<std::string> window_lines(const ScreenUi& ui) {
  std::vector<std::string> out;
  for (int k = 0; k < MessageLog::line_count; ++k) {
    std::string l(ui.log.line(k));
    l = l.substr(0, l.find_last_not_of(' ') + 1);
    if (!l.empty()) out.push_back(l);
  }
  return out;
}

// ROM.CFG that even root may not write (immutable) for the life of the object.
class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(std::string path) : path_(std::move(path)) {
    ::chmod(path_.c_str(), 0444);
    if (::access(path_.c_str(), W_OK) == 0)
      immutable_ = std::system(("chattr +i '" + path_ + "' 2>/dev/null").c_str()) == 0;
  }
  ~ReadOnlyFile() {
    if (immutable_) std::system(("chattr -i '" + path_ + "' 2>/dev/null").c_str());
    ::chmod(path_.c_str(), 0644);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  bool read_only() const { return ::access(path_.c_str(), W_OK) != 0; }

 private:
  std::string path_;
  bool immutable_ = false;
};

TEST(StartupWindow, MemorySizeIsTheFirstLineAndTheReadOnlyNoteFollowsIt) {
  for (const bool read_only : {false, true}) {
    SCOPED_TRACE(read_only ? "read-only ROM.CFG" : "writable ROM.CFG");
    ScreenWorkspace ws;
    std::optional<ReadOnlyFile> lock;
    if (read_only) {
      lock.emplace((ws.dir / "ROM.CFG").string());
      if (!lock->read_only()) GTEST_SKIP() << "cannot make ROM.CFG read-only here";
    }
    std::vector<std::string> lines;
    const auto run = run_screen(
        {}, "{ctrl-c}", [](Context&) {}, [&](Context&, ScreenUi& ui) { lines = window_lines(ui); });
    EXPECT_EQ(run.status, 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Memory size = 00100000") << testing::PrintToString(lines);
    if (read_only) {
      ASSERT_GE(lines.size(), 2u);
      EXPECT_TRUE(lines[1].starts_with("ROM.CFG: opens only for reading"))
          << testing::PrintToString(lines);
    } else {
      EXPECT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    }
  }
}

}  // namespace
}  // namespace rw

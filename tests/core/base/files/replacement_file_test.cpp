// The one unit that puts a new version of a file on the disk: the old file
// stays whole until the rename, a failed step leaves no temporary file, the
// new file keeps the old one's permission bits, a link keeps pointing at the
// file it names, and the data of a stopped run can be kept aside.
#include "core/base/files/replacement_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "core/base/files/write_seam.h"
#include "support/temp_dir.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}
void write(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}
std::set<std::string> names(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

// Fails step `at` with ENOSPC and counts the steps.
class FailAt : public WriteSeam {
 public:
  explicit FailAt(int at) : at_(at) {}
  int before_step() override { return ++seen == at_ ? ENOSPC : 0; }
  int seen = 0;

 private:
  int at_;
};

TEST(ReplacementFile, EveryFailedStepLeavesTheOldFileAndNoTemporaryFile) {
  test::TempDir dir;
  const std::string big(3 << 20, 'n');  // three writes of 1 MiB
  write("DATA", "old");
  FailAt count(0);
  ASSERT_EQ(replace_file("DATA", big, &count), 0);
  EXPECT_EQ(count.seen, 5) << "three writes, the sync and the rename";
  EXPECT_EQ(read("DATA"), big);
  for (int k = 1; k <= count.seen; ++k) {
    SCOPED_TRACE("step " + std::to_string(k));
    write("DATA", "old");
    FailAt seam(k);
    EXPECT_EQ(replace_file("DATA", big, &seam), ENOSPC);
    EXPECT_EQ(read("DATA"), "old");
    EXPECT_EQ(names("."), std::set<std::string>{"DATA"});
  }
}

// A growing file is handed to the write-back in whole steps as it passes
// each one (pieces of any size, a piece that crosses two steps at once), the
// seam sees no step of its own for it (the fault steps keep their numbers),
// and the file that lands holds every byte.
TEST(ReplacementFile, AGrowingFileIsWrittenBehindInWholeStepsWithoutSeamSteps) {
  constexpr std::size_t kStep = ReplacementFile::kWriteBehind;
  struct Case {
    std::size_t piece;
    std::size_t total;
    std::size_t behind;
  };
  const Case cases[] = {
      {4096, kStep - 1, 0},
      {4096, kStep, kStep},
      {kStep / 3 + 1, 2 * kStep + 5, 2 * kStep},
      {2 * kStep + 1, 2 * kStep + 1, 2 * kStep},  // one write past two steps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("piece " + std::to_string(c.piece) + " total " + std::to_string(c.total));
    test::TempDir dir;
    std::string bytes(c.total, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 >> 7);
    FailAt count(0);
    ReplacementFile f(&count);
    ASSERT_TRUE(f.open("OUT"));
    int writes = 0;
    for (std::size_t at = 0; at < bytes.size(); at += c.piece) {
      const std::size_t n = std::min(c.piece, bytes.size() - at);
      ASSERT_TRUE(f.write(bytes.data() + at, n));
      writes += static_cast<int>((n + (1 << 20) - 1) >> 20);  // one step per MiB written
    }
    EXPECT_EQ(f.written_behind(), c.behind);
    EXPECT_EQ(count.seen, writes);
    ASSERT_TRUE(f.commit());
    EXPECT_EQ(read("OUT"), bytes);
  }
}

TEST(ReplacementFile, OldFileStaysUntilTheCommitAndKeepsItsModeAndItsLink) {
  test::TempDir dir;
  fs::create_directory("real");
  write("real/file", "old");
  ::chmod("real/file", 0640);
  fs::create_symlink("real/file", "link");
  ReplacementFile f;
  ASSERT_TRUE(f.open("link"));
  ASSERT_TRUE(f.write("new", 3));
  EXPECT_EQ(read("real/file"), "old") << "nothing is visible before the commit";
  ASSERT_TRUE(f.commit());
  EXPECT_TRUE(fs::is_symlink("link"));
  EXPECT_EQ(read("real/file"), "new");
  struct stat st {};
  ASSERT_EQ(::stat("real/file", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(names("real"), std::set<std::string>{"file"});
}

TEST(ReplacementFile, DiscardAndKeepAsLeaveTheTargetAlone) {
  test::TempDir dir;
  write("OUT", "old");
  {
    ReplacementFile f;
    ASSERT_TRUE(f.open("OUT"));
    ASSERT_TRUE(f.write("part", 4));
    // Going out of scope unfinished drops the new version.
  }
  EXPECT_EQ(names("."), std::set<std::string>{"OUT"});
  ReplacementFile f;
  ASSERT_TRUE(f.open("OUT"));
  ASSERT_TRUE(f.write("part", 4));
  EXPECT_EQ(f.size(), 4u);
  ASSERT_TRUE(f.keep_as("OUT.partial"));
  EXPECT_EQ(read("OUT"), "old");
  EXPECT_EQ(read("OUT.partial"), "part");
  EXPECT_EQ(names("."), (std::set<std::string>{"OUT", "OUT.partial"}));
}

// In a sticky directory that all may write (/tmp), a link is followed only
// when it is the running user's or the directory owner's: anyone else may
// have planted it to have another file written over.
TEST(ReplacementFile, ALinkPlantedByAnotherUserInASharedDirectoryIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  test::TempDir dir;
  fs::create_directory("shared");
  fs::permissions("shared", fs::perms::all | fs::perms::sticky_bit);
  write("precious", "old");
  struct Case {
    const char* what;
    uid_t owner;
    bool followed;
  };
  const Case cases[] = {{"another user's link", 65534, false}, {"the directory owner's", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("precious", "old");
    fs::remove("shared/link");
    fs::create_symlink(fs::absolute("precious"), "shared/link");
    ASSERT_EQ(::lchown("shared/link", c.owner, c.owner), 0);
    EXPECT_EQ(replace_file("shared/link", "new"), c.followed ? 0 : EACCES);
    EXPECT_EQ(read("precious"), c.followed ? "new" : "old");
    EXPECT_TRUE(fs::is_symlink("shared/link"));
    EXPECT_EQ(names("shared"), std::set<std::string>{"link"});
  }
}

TEST(ReplacementFile, ANewFileInADirectoryThatIsMissingFailsWithTheReason) {
  test::TempDir dir;
  ReplacementFile f;
  EXPECT_FALSE(f.open("no/such/dir/file"));
  EXPECT_EQ(f.error_number(), ENOENT);
  EXPECT_EQ(replace_file("no/such/dir/file", "x"), ENOENT);
}

}  // namespace
}  // namespace rw

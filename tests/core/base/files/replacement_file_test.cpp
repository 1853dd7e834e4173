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
#include <vector>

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

// Fails step `at` with ENOSPC and counts the steps, in order.
class FailAt : public WriteSeam {
 public:
  explicit FailAt(int at) : at_(at) {}
  int before_step(WriteStep step) override {
    steps.push_back(step);
    return ++seen == at_ ? ENOSPC : 0;
  }
  int seen = 0;
  std::vector<WriteStep> steps;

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
  // The bytes reach the disk before the name points at them.
  const std::vector<WriteStep> steps = {WriteStep::write, WriteStep::write, WriteStep::write,
                                        WriteStep::sync, WriteStep::rename};
  EXPECT_EQ(count.steps, steps);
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

// Bits that a umask of 077 would take away: the new file has the old one's
// bits all the same (made with the umask's, the group's would be lost).
TEST(ReplacementFile, TheOldBitsSurviveAUmaskThatWouldClearThem) {
  test::TempDir dir;
  write("DATA", "old");
  ::chmod("DATA", 0664);
  const mode_t old_mask = ::umask(077);
  const int result = replace_file("DATA", "new");
  ::umask(old_mask);
  ASSERT_EQ(result, 0);
  EXPECT_EQ(read("DATA"), "new");
  struct stat st {};
  ASSERT_EQ(::stat("DATA", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
}

// A link with a relative target, itself in a subfolder: the target is
// found from the link's folder (sub/real.bin), not the working folder.
TEST(ReplacementFile, ARelativeLinkInASubfolderReplacesTheFileBesideIt) {
  test::TempDir dir;
  fs::create_directory("sub");
  write("sub/real.bin", "old");
  write("real.bin", "the working folder's");
  fs::create_symlink("real.bin", "sub/out.bin");
  ASSERT_EQ(replace_file("sub/out.bin", "new"), 0);
  EXPECT_EQ(read("sub/real.bin"), "new");
  EXPECT_EQ(read("real.bin"), "the working folder's");
  EXPECT_TRUE(fs::is_symlink("sub/out.bin"));
  EXPECT_EQ(names("sub"), (std::set<std::string>{"out.bin", "real.bin"}));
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

namespace rw {
namespace {

// A file with a second name (a hard link) is filled in place, so that both
// names see the new data: the new version waits whole as DATA.partial until
// the copy is on the disk, and stays there when a step of the copy fails.
TEST(ReplacementFile, AFileWithAnotherNameIsFilledInPlaceAndEveryNameSeesTheNewData) {
  struct Case {
    const char* what;
    std::string old_bytes;
    std::string new_bytes;
    int fail_step;  // 0: none; else the step of the seam that fails
    bool torn;      // the copy stopped after it had written into DATA
  };
  const std::string big(3 << 20, 'n');  // three writes and three copies of 1 MiB
  const Case cases[] = {
      {"longer than before", "old", big, 0, false},
      {"shorter than before: the rest is cut", big, "new", 0, false},
      {"the first copy step fails", "old", big, 6, false},
      {"the last copy step fails", "old", big, 8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    write("DATA", c.old_bytes);
    fs::create_hard_link("DATA", "OTHER");
    struct stat before {};
    ASSERT_EQ(::stat("DATA", &before), 0);
    FailAt seam(c.fail_step);
    ReplacementFile f(&seam);
    ASSERT_TRUE(f.open("DATA"));
    const bool done = f.write(c.new_bytes.data(), c.new_bytes.size()) && f.commit();
    const int e = done ? 0 : f.error_number();
    struct stat after {};
    ASSERT_EQ(::stat("DATA", &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "replaced by a rename";
    EXPECT_EQ(after.st_nlink, 2u);
    if (c.fail_step == 0) {
      EXPECT_EQ(e, 0);
      EXPECT_EQ(read("OTHER"), c.new_bytes);
      EXPECT_EQ(read("DATA"), c.new_bytes);
      EXPECT_EQ(names("."), (std::set<std::string>{"DATA", "OTHER"}));
      EXPECT_EQ(f.left_partial(), "");
    } else {
      EXPECT_EQ(e, ENOSPC);
      EXPECT_EQ(f.left_partial(), "DATA.partial");
      EXPECT_EQ(f.target_torn(), c.torn);
      if (!c.torn) {
        EXPECT_EQ(read("DATA"), c.old_bytes);
      }
      EXPECT_EQ(read("DATA.partial"), c.new_bytes) << "the whole new version is kept";
      EXPECT_EQ(names("."), (std::set<std::string>{"DATA", "DATA.partial", "OTHER"}));
    }
  }
}

}  // namespace
}  // namespace rw

// The file browser as the program runs it: the read file of a Write chosen
// in the listing of a workspace that holds entries which cannot be chosen,
// a large directory, a file of more than 4 GiB and directories that cannot
// be read or entered.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "program_fixture.h"

namespace rw {
namespace {

using test::ScreenRun;
using test::ScreenWorkspace;

// Write rom, the Intel hex medium, an empty name: the listing.
constexpr const char* kToListing = "{enter}{down}{down}{down}{enter}{enter}";

// The wait at which the name field stands open again after wait `after`.
std::size_t name_field_after(const ScreenRun& r, std::size_t after) {
  for (std::size_t k = after + 1; k < r.waits.size(); ++k)
    if (r.text(k, 30, 21, 40).find("ファイルネーム入力") != std::string::npos) return k;
  return r.waits.size();
}

// Cells of a row in wait k, blanks cut.
std::string cells(const ScreenRun& r, std::size_t k, int column, int row, int n) {
  std::string l = r.text(k, column, row, n);
  return l.substr(0, l.find_last_not_of(' ') + 1);
}
std::string window_line(const ScreenRun& r, std::size_t k, int row) {
  return cells(r, k, 38, row, 40);
}

TEST(BrowserInTheProgram, EntriesThatCannotBeChosenSayWhyAtOnce) {
  ScreenWorkspace ws;
  ASSERT_EQ(::mkfifo((ws.dir / "A_FIFO").c_str(), 0644), 0);
  std::filesystem::create_symlink("gone", ws.dir / "B_GONE");
  { std::ofstream big(ws.dir / "C_BIG.BIN"); }
  std::filesystem::resize_file(ws.dir / "C_BIG.BIN", 5ull << 30);  // sparse
  // Listing: . .. A_FIFO B_GONE C_BIG.BIN D_SUB pattern27256.hex README.md ROM.CFG VC.CFG
  const std::string script = std::string(kToListing) + "{down}{down}{enter}" + "{enter}" +
                             "{down}{down}{down}{enter}" + "{enter}" +
                             "{down}{down}{down}{down}{down}{enter}";
  std::filesystem::create_directory(ws.dir / "D_SUB");
  for (int i = 0; i < 20; ++i) std::ofstream(ws.dir / "D_SUB" / ("F" + std::to_string(i)));
  const ScreenRun r = test::run_screen({}, script);

  const int first = r.find(40, 2, "        ファイラー");
  ASSERT_GE(first, 0);
  const auto listing = static_cast<std::size_t>(first);
  EXPECT_EQ(cells(r, listing, 40, 5, 12), "A_FIFO");
  // The size of the 5 GiB file in KiB, as it is, not cut at 4 GiB.
  EXPECT_EQ(r.text(listing, 40, 7, 20), "C_BIG    BIN5242880K");

  // The FIFO: the name field again, the window with its reason and its title.
  const std::size_t fifo = name_field_after(r, listing);
  ASSERT_LT(fifo, r.waits.size());
  EXPECT_EQ(window_line(r, fifo, 17), "A_FIFO: a FIFO, not a file");
  EXPECT_EQ(r.attrs(fifo, 38, 17, 6), "rrrrrr");
  EXPECT_EQ(r.text(fifo, 38, 2, 14), "メッセージ画面");
  EXPECT_EQ(window_line(r, fifo, 5), "");  // no rest of the listing
  // The dangling link.
  const std::size_t link = name_field_after(r, fifo + 1);
  ASSERT_LT(link, r.waits.size());
  EXPECT_EQ(window_line(r, link, 17), "B_GONE: a link to nothing");
  EXPECT_EQ(window_line(r, link, 16), "A_FIFO: a FIFO, not a file");
  EXPECT_NE(r.console.find("dir entry error\n"), std::string::npos);

  // D_SUB (22 entries) after the shorter listing: nothing of the window's
  // lines shows between the listing's frame and its items.
  const std::size_t sub = r.waits.size() - 1;
  EXPECT_EQ(cells(r, sub, 40, 3, 12), ".");
  EXPECT_EQ(r.text(sub, 38, 18, 1), "╰");
  for (int row = 3; row <= 17; ++row) {
    EXPECT_EQ(r.text(sub, 39, row, 1), " ") << row;
    EXPECT_EQ(r.text(sub, 75, row, 1), " ") << row;
  }
}

// Root reads every directory: the run takes the effective user "nobody".
struct AsUnprivileged {
  bool switched = false;
  AsUnprivileged() {
    if (::geteuid() == 0) switched = ::seteuid(65534) == 0;
  }
  ~AsUnprivileged() {
    if (switched) {
      EXPECT_EQ(::seteuid(0), 0);
    }
  }
};

TEST(BrowserInTheProgram, DirectoriesThatCannotBeReadOrEntered) {
  ScreenWorkspace ws;
  std::filesystem::create_directory(ws.dir / "E_SHUT");
  std::ofstream(ws.dir / "E_SHUT" / "X.BIN") << "x";
  std::filesystem::create_directory(ws.dir / "F_LOCK");
  ::chmod((ws.dir / "E_SHUT").c_str(), 0444);  // listed, not entered
  ::chmod((ws.dir / "F_LOCK").c_str(), 0);
  ::chmod(ws.dir.c_str(), 0777);
  // . .. E_SHUT F_LOCK ...: into E_SHUT, ".." back up, then F_LOCK.
  ScreenRun r;
  {
    AsUnprivileged as_user;
    if (::geteuid() == 0) {
      ::chmod((ws.dir / "E_SHUT").c_str(), 0755);
      ::chmod((ws.dir / "F_LOCK").c_str(), 0755);
      GTEST_SKIP() << "cannot drop root privileges here";
    }
    r = test::run_screen({}, std::string(kToListing) + "{down}{down}{enter}" + "{down}{enter}" +
                                 "{down}{down}{down}{enter}");
  }
  ::chmod((ws.dir / "E_SHUT").c_str(), 0755);
  ::chmod((ws.dir / "F_LOCK").c_str(), 0755);
  // E_SHUT listed: "." and ".." are directories, X.BIN cannot be looked at.
  const int shut = r.find(40, 5, "X        BIN");
  ASSERT_GE(shut, 0) << r.console;
  const auto s = static_cast<std::size_t>(shut);
  EXPECT_EQ(r.text(s, 40, 3, 20), ".              <DIR>");
  EXPECT_EQ(r.text(s, 40, 4, 20), "..             <DIR>");
  // F_LOCK cannot be read: the name field again, the reason in the window.
  const std::size_t lock = r.waits.size() - 1;
  EXPECT_EQ(window_line(r, lock, 17), "F_LOCK: Permission denied");
  EXPECT_EQ(r.text(lock, 38, 2, 14), "メッセージ画面");
}

}  // namespace
}  // namespace rw

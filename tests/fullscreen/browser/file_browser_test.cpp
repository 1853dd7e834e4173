/*
 * Drives the file browser with scripted keys over real directories and checks both the name it
 * returns and the cells it draws. Typed text goes either straight to the listing through browse,
 * or through the name field of ask_file_name, which opens the listing for an empty name and stands
 * open again after a refused choice. The path, mask and entry text helpers under them are also
 * called directly. The screen, the directory table and the key queue are state shared within a
 * test, so a script has to hold the keys for the whole walk: a wait with no key left throws
 * ProgramExit.
 */
#include "fullscreen/browser/file_browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/services/program_exit.h"
#include "core/base/text/sjis.h"
#include "core/base/text/strf.h"
#include "fullscreen/browser/file_browser_fs.h"
#include "fullscreen/screen/dir_table.h"
#include "fullscreen/screen/menu.h"
#include "support/browser_fixture.h"

namespace rw {
namespace {

// Row numbers here count from the top row on the screen, not from the first entry of the directory
// table; once the listing has scrolled, row 0 is a later entry.
struct FileBrowser : test::BrowserFixture, ::testing::Test {
  // The name field of listing row k (menu 0 sits at column 40, row 3).
  std::string row_name(int k) { return text(40, 3 + k, 12); }
  // Name and size fields of row k, blanks kept.
  std::string row_fields(int k) { return screen_text(ui.scr.vram(), 40, 3 + k, 20, false); }
  // The browser takes typed text in Shift JIS, as the keyboard field delivers it, so the UTF-8
  // literal is converted first. The name comes back in UTF-8.
  int browse(std::string& name, const std::string& typed_utf8) {
    return file_browser(ui, name, sjis(typed_utf8));
  }
};

// Gives the 20 cells that row_fields reads. The name is padded or cut to 12, but size8 is appended
// as it is, so it must be passed 8 characters wide.
std::string fields(const std::string& name12, const std::string& size8) {
  std::string n = name12;
  n.resize(12, ' ');
  return n + size8;
}

TEST_F(FileBrowser, TextNamingOneFileIsTheAnswerWithoutAListing) {
  file("test.hex");
  file("one.bin");
  file("ROMS/Test.hex");
  file("ROMS/b.bin");
  struct Case {
    const char* typed;
    const char* name;
  };
  for (const Case c : {Case{"test.hex", "test.hex"},  // as typed
                       Case{"TEST.HEX", "TEST.HEX"},  // found whatever its case
                       Case{"*.bin", "one.bin"},      // a mask matching one file
                       Case{"roms/*.HEX", "roms/Test.hex"}}) {
    std::string name = "keep";
    EXPECT_EQ(browse(name, c.typed), 1) << c.typed;
    EXPECT_EQ(name, c.name) << c.typed;
  }
  EXPECT_EQ(line(3), "");  // nothing was listed
  EXPECT_EQ(keys.remaining(), 0u);
}

TEST_F(FileBrowser, EmptyTextListsTheCurrentDirectorySortedWithoutHiddenNames) {
  file("b.bin", 1234);
  file("A.HEX", 0);
  dir("SUB");
  file(".hidden");
  type("{esc}");
  std::string name = "keep";
  EXPECT_EQ(browse(name, ""), 0);
  EXPECT_EQ(name, "keep");
  // The two dot entries count, .hidden does not. The order below ignores case and does not group
  // directories: by byte value SUB would come before b.bin.
  EXPECT_EQ(ui.dir_table.count, 5);
  EXPECT_EQ(row_fields(0), fields(".", "   <DIR>"));
  EXPECT_EQ(row_fields(1), fields("..", "   <DIR>"));
  EXPECT_EQ(row_fields(2), fields("A        HEX", "        "));
  EXPECT_EQ(row_fields(3), fields("b        bin", "    1234"));
  EXPECT_EQ(row_fields(4), fields("SUB", "   <DIR>"));
  // Five entries take rows 3 to 7 and the frame's lower edge row 8, so row 9 is the first one
  // below the listing.
  EXPECT_EQ(line(9), "");
  EXPECT_EQ(text(40, 2, 20), "        ファイラー");  // the title on the frame
  // The title is eight blanks and five double-width characters, 18 cells in all.
  EXPECT_EQ(attrs(2, 40, 18), std::string(18, 'R'));
  EXPECT_EQ(attrs(3, 40, 35), std::string(35, 'y'));  // the highlight on the first entry
  EXPECT_EQ(attrs(4, 40, 35), std::string(35, '.'));
  EXPECT_EQ(attrs(8, 38, 1), "g");  // frame: count + 2 rows
}

TEST_F(FileBrowser, MaskListsOnlyTheMatchingEntries) {
  file("a.hex");
  file("b.HEX");
  file("c.bin");
  dir("HEXDIR");
  dir("X.HEX");
  type("{esc}");
  std::string name;
  EXPECT_EQ(browse(name, "*.hex"), 0);
  // The mask applies to directories as well: X.HEX stays, HEXDIR goes, and so do "." and "..",
  // which *.hex does not match.
  ASSERT_EQ(ui.dir_table.count, 3);
  EXPECT_EQ(row_name(0), "a        hex");
  EXPECT_EQ(row_name(1), "b        HEX");
  EXPECT_EQ(row_fields(2), fields("X        HEX", "   <DIR>"));
}

TEST_F(FileBrowser, DotRelistsDotDotGoesUpAndAnEntryGivesItsPath) {
  file("ROMS/SUB/x.bin");
  file("ROMS/TEST.HEX", 16);
  // SUB: choose "." (the same listing), then ".." (ROMS), then TEST.HEX.
  type("{enter}{down}{enter}{down}{down}{down}{enter}");
  std::string name;
  // Each new listing starts on its first entry, so the downs are counted afresh. ROMS lists ".",
  // "..", SUB and TEST.HEX, and three downs reach the file. The directory typed in lower case
  // comes back as it is spelled on the disk.
  EXPECT_EQ(browse(name, "roms/sub"), 1);
  EXPECT_EQ(name, "ROMS/TEST.HEX");  // below the current directory: relative
  EXPECT_EQ(cwd(), root);            // never changed
  EXPECT_EQ(line(3), "");            // the listing is gone

  // The same walk one step at a time: the listings on the screen.
  type("{enter}");
  // With the script used up, the exception leaves the browser while the listing is still drawn,
  // which lets the rows be read. The next call starts again from ROMS/SUB, so its script needs
  // only the step to "..".
  EXPECT_THROW(browse(name, "ROMS/SUB"), ProgramExit);  // stops at the next key
  EXPECT_EQ(row_name(2), "x        bin");
  type("{down}{enter}");
  EXPECT_THROW(browse(name, "ROMS/SUB"), ProgramExit);
  EXPECT_EQ(row_name(2), "SUB");
  EXPECT_EQ(row_name(3), "TEST     HEX");
  EXPECT_EQ(attrs(3, 40, 35), std::string(35, 'y'));  // a new listing starts on its first entry
}

TEST_F(FileBrowser, EntryOutsideTheCurrentDirectoryIsReturnedWhole) {
  file("other.bin");
  dir("work");
  std::filesystem::current_path(root + "/work");
  type("{down}{down}{enter}");
  std::string name;
  // The listing of ".." is ".", "..", other.bin and work. The chosen file is not below the current
  // directory, so there is no short relative form and the absolute path is expected.
  EXPECT_EQ(browse(name, ".."), 1);
  EXPECT_EQ(name, root + "/other.bin");
}

TEST_F(FileBrowser, DotDotAtTheRootListsTheRootAgain) {
  for (const char* start : {"/", "/*.*"}) {
    std::string path = start;
    // ydir_buf_set rewrites path to what it listed, so both spellings of the root must end as the
    // same path with a mask.
    ASSERT_EQ(ydir_buf_set(ui, path, ".."), 0) << start;
    EXPECT_EQ(path, "/*.*");
    EXPECT_GT(ui.dir_table.count, 2);
    EXPECT_EQ(ui.dir_table.entries[1].name, "..");
  }
}

TEST_F(FileBrowser, TwentyEntriesShowFifteenRowsAndScroll) {
  for (int i = 0; i < 18; ++i) file(strf("MANY/f%02d.bin", i));
  type(
      "{down}{down}{down}{down}{down}{down}{down}{down}{down}{down}{down}{down}{down}{down}"
      "{down}{esc}");
  std::string name;
  EXPECT_EQ(browse(name, "MANY"), 0);
  // Fifteen downs move from entry 0 to entry 15, one more than 15 rows can show, so the top
  // becomes 1. Entries 0 and 1 are the dot entries, which makes entry 15 f13.bin, on screen row 3
  // + 14 = 17.
  EXPECT_EQ(ui.menus[0].visible, 15);
  EXPECT_EQ(ui.menus[0].top, 1);
  EXPECT_EQ(row_name(0), "..");
  EXPECT_EQ(row_name(14), "f13      bin");
  EXPECT_EQ(attrs(17, 40, 35), std::string(35, 'y'));
  EXPECT_EQ(text(38, 18, 2), "╰─");  // the frame ends below row 15
}

TEST_F(FileBrowser, DirectoryOfTwoHundredFiftyEntriesListsTwoHundred) {
  for (int i = 0; i < 248; ++i) file(strf("BIG/n%03d", i));
  type("{esc}");
  std::string name;
  EXPECT_EQ(browse(name, "BIG"), 0);
  EXPECT_EQ(ui.dir_table.count, 200);
  EXPECT_EQ(ui.menus[0].count, 200);
  // Index 199 less the two dot entries is n197. A directory is read in no fixed order, so this
  // holds only if the names are sorted before the list is cut to 200.
  EXPECT_EQ(ui.dir_table.entries[199].name, "n197");
}

TEST_F(FileBrowser, NameFieldEndings) {
  file("test.hex");
  struct Case {
    const char* script;
    int result;
    const char* name;
  };
  // In the last two cases RETURN is refused and the field opens again, so the ESC after it is
  // needed to leave. The check that no key remains shows that it was used there.
  for (const Case c : {Case{"test.hex{ctrl-c}", 1, "test.hex"},  // like RETURN
                       Case{"test.hex{enter}", 1, "test.hex"}, Case{"test.hex{esc}", 0, "keep"},
                       Case{"B:{enter}{esc}", 0, "keep"},  // no drives: the field again
                       Case{"nothing{enter}{esc}", 0, "keep"}}) {
    type(c.script);
    std::string name = "keep";
    EXPECT_EQ(ask_file_name(ui, name), c.result) << c.script;
    EXPECT_EQ(name, c.name) << c.script;
    EXPECT_EQ(keys.remaining(), 0u) << c.script;
  }
  EXPECT_EQ(console.out, "");
}

TEST_F(FileBrowser, NameFieldTakesLongNamesUpToColumnSeventySeven) {
  const std::string long_name(40, 'n');
  file(long_name);
  type(long_name + "{enter}");
  std::string name;
  EXPECT_EQ(ask_file_name(ui, name), 1);
  EXPECT_EQ(name, long_name);
  EXPECT_EQ(ui.fields[5].max_length, 47);
  EXPECT_LE(ui.fields[5].column + ui.fields[5].width + 1, 79);  // the frame's right edge
}

TEST_F(FileBrowser, ShiftJisTypedNameReachesTheFileSystemAsUtf8) {
  file("データ.bin");
  type("データ.bin{enter}");
  std::string name;
  EXPECT_EQ(ask_file_name(ui, name), 1);
  EXPECT_EQ(name, "データ.bin");
  type("{esc}");
  EXPECT_EQ(browse(name, ""), 0);
  // Three double-width characters fill six of the eight cells of the base name; two blanks of
  // padding and the separator follow.
  EXPECT_EQ(row_name(2), "データ   bin");
}

TEST_F(FileBrowser, LongNameIsShownCutAndReturnedWhole) {
  file("averylongname.hexdata");
  type("{down}{down}{enter}");
  std::string name;
  EXPECT_EQ(browse(name, ""), 1);
  EXPECT_EQ(name, "averylongname.hexdata");
  type("{esc}");
  browse(name, "");
  EXPECT_EQ(row_name(2), "averylon hex");
}

// An entry that is neither a file nor a directory, and one that cannot be
// entered, give their message and the name field again; nothing blocks.
TEST_F(FileBrowser, FifoAndDanglingLinkGiveDirEntryError) {
  ASSERT_EQ(::mkfifo((root + "/fifo").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("gone", (root + "/dangling").c_str()), 0);
  // Listing: ".", "..", "dangling", "fifo".
  for (const char* script :
       {"{enter}{down}{down}{enter}{esc}", "{enter}{down}{down}{down}{enter}{esc}",
        "fifo{enter}{esc}", "dangling{enter}{esc}"}) {
    // The console text accumulates, so it is cleared for each script. Scripts that begin with a
    // key name open the listing with an empty name and choose there; the other two type the name
    // into the field, and for them the console message is not checked.
    console.out.clear();
    type(script);
    std::string name = "keep";
    EXPECT_EQ(ask_file_name(ui, name), 0) << script;
    EXPECT_EQ(name, "keep");
    EXPECT_EQ(keys.remaining(), 0u) << script;
    if (script[0] == '{') {
      EXPECT_EQ(console.out, "dir entry error\n") << script;
    }
  }
  EXPECT_EQ(classify_path("fifo"), -1);
  EXPECT_EQ(classify_path("dangling"), -1);
}

// Root reads every directory: the scenario runs with the effective user
// "nobody" then.
struct AsUnprivileged {
  // Stays false when the user was not root or the switch failed, so the destructor gives back only
  // what was taken. Only the effective user changes, which is what allows the return to root.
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

TEST_F(FileBrowser, UnreadableDirectoryGivesItsMessageAndTheNameFieldAgain) {
  dir("LOCKED");
  ::chmod((root + "/LOCKED").c_str(), 0);
  // Made after the directory and its mode are set, since these need the owner's rights. It is
  // destroyed at the end of the test body, before the fixture, whose cleanup then runs as the
  // original user.
  AsUnprivileged as_user;
  if (::geteuid() == 0) GTEST_SKIP() << "cannot drop root privileges here";
  type("{enter}{down}{down}{enter}{esc}");
  std::string name = "keep";
  EXPECT_EQ(ask_file_name(ui, name), 0);
  EXPECT_EQ(console.out, "loop ydir_buf_set error \n");
  EXPECT_EQ(ui.log.line(14).substr(0, 25), "LOCKED: Permission denied");
  EXPECT_EQ(ui.dir_table.count, 3);  // still the last listing
}

TEST_F(FileBrowser, PathsBeyondEightyBytesAreRefusedNotCut) {
  // The inner directory is only 40 + 1 + 30 = 71 bytes from the current one and would fit in 79.
  // It is refused because the root in front of it counts too.
  const std::string outer(40, 'a'), inner(30, 'b');
  file(outer + "/" + inner + "/x");
  file(std::string(65, 'f'));
  dir("work");
  // The listing of the outer directory fits; entering the inner one would not.
  type(outer + "{enter}{down}{down}{enter}{esc}");
  std::string name = "keep";
  EXPECT_EQ(ask_file_name(ui, name), 0);
  EXPECT_EQ(console.out, "loop ydir_buf_set error \n");
  EXPECT_EQ(ui.log.line(14).substr(0, 32), "Path too long (79 bytes at most)");
  EXPECT_EQ(ui.log.line_attr(14), 0x41);
  EXPECT_EQ(text(37, 2, 1), "╭");  // shown at once in the message window
  // A chosen name that would not fit: from below, the file's whole path.
  std::filesystem::current_path(root + "/work");
  // The root lists ".", "..", the a directory, the f file and work, so three downs choose the
  // 65-byte name. Seen from work it needs its absolute path, which is the root and 66 bytes more.
  type("..{enter}{down}{down}{down}{enter}{esc}");
  EXPECT_EQ(ask_file_name(ui, name), 0);
  EXPECT_EQ(name, "keep");
  EXPECT_EQ(ui.log.line(13).substr(0, 32), "Path too long (79 bytes at most)");
  EXPECT_EQ(keys.remaining(), 0u);
}

TEST_F(FileBrowser, ClassifyPath) {
  file("test.hex");
  file("b.hex");
  dir("roms");
  struct Case {
    std::string path;
    int kind;
  };
  // The kinds are 1 for a directory, 2 for a file, 3 for a mask with several matches and -1 for
  // nothing usable. A mask with one match takes the kind of that match: t*.hex finds only test.hex
  // and gives 2, r* finds only roms and gives 1.
  for (const Case& c : {Case{"test.hex", 2}, Case{"TEST.HEX", 2}, Case{"ROMS", 1}, Case{"roms/", 1},
                        Case{"*.HEX", 3}, Case{"t*.hex", 2}, Case{"?.hex", 2}, Case{"??.hex", -1},
                        Case{"r*", 1}, Case{"none", -1}, Case{"none/x", -1}, Case{"", -1},
                        Case{"/", 1}, Case{root + "/test.hex", 2}, Case{"..", 1}}) {
    EXPECT_EQ(classify_path(c.path), c.kind) << c.path;
  }
}

TEST(BrowserMask, Matching) {
  struct Case {
    const char* mask;
    const char* name;
    bool match;
  };
  // The cases hold bare pointers, so this string has to outlive the loop. Its length matters: with
  // 19 stars, a matcher that retried every split would practically never end.
  const std::string many_as(200, 'a');
  // A mask must cover the whole name and ignores case. "*" also matches .x, so hidden names are
  // not left out by the mask itself.
  for (const Case& c :
       {Case{"*.*", "noext", true}, Case{"*", ".x", true}, Case{"*.hex", "A.HEX", true},
        Case{"*.hex", "a.hexx", false}, Case{"a?c", "abc", true}, Case{"a?c", "ac", false},
        Case{"?.bin", "デ.bin", true},  // one character, three bytes
        Case{"*x*y", "axbxcy", true}, Case{"*x*y", "axbxc", false},
        // Many stars against a long name finish at once.
        Case{"*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", many_as.c_str(), false}}) {
    EXPECT_EQ(mask_match(c.mask, c.name), c.match) << c.mask << " " << c.name;
  }
}

TEST_F(FileBrowser, PathComposition) {
  file("ROMS/SUB/x.bin");
  file("ROMS/TEST.HEX");
  const std::string r = root;
  struct Case {
    std::string path, name;
    int result;
    std::string after;
  };
  // The path is edited as text and a mask at its end survives a change of level. A hidden name or
  // a drive still gives 0; only ".." on a relative path with no level above it gives -1, and the
  // path then stays as it was.
  for (const Case& c : {
           Case{r + "/ROMS", "sub", 0, r + "/ROMS/SUB"},  // upper-cased, then a level
           Case{r + "/ROMS/*.*", "SUB", 0, r + "/ROMS/SUB/*.*"},
           Case{r + "/ROMS/SUB/*.*", "..", 0, r + "/ROMS/*.*"},  // keeps the mask
           Case{r + "/ROMS/SUB/*.HEX", "..", 0, r + "/ROMS/*.HEX"},
           Case{r + "/ROMS/SUB", "..", 0, r + "/ROMS"},
           Case{r + "/ROMS/SUB", "../..", 0, r},
           Case{r + "/ROMS/SUB", "../TEST.HEX", 0, r + "/ROMS/TEST.HEX"},
           Case{r + "/ROMS", ".x", 0, r + "/ROMS"},    // hidden: nothing changes
           Case{r + "/ROMS", "..x", 0, r + "/ROMS"},   // only an exact ".." goes up
           Case{r + "/ROMS", "/abs/", 0, "/ABS/*.*"},  // an absolute name replaces the path
           Case{r + "/ROMS", "B:", 0, ""},             // a drive names nothing
           Case{"/", "..", 0, "/*.*"},
           Case{"ROMS", "..", -1, "ROMS"},
       }) {
    std::string path = c.path, name = c.name;
    EXPECT_EQ(ypathchg(path, name), c.result) << c.path << " + " << c.name;
    EXPECT_EQ(path, c.after) << c.path << " + " << c.name;
  }
}

TEST_F(FileBrowser, EntryText) {
  DirTable& t = ui.dir_table;
  auto set = [&](int i, const char* name, uint8_t attr, uint32_t size) {
    DirEntry& e = t.entries[static_cast<std::size_t>(i)];
    e.name = name;
    e.attr = attr;
    e.size = size;
    // Packed as in a DOS directory entry: years since 1980 from bit 9, the month from bit 5 and
    // the day below. The time has hours from bit 11 and minutes from bit 5.
    e.date = static_cast<uint16_t>(45 << 9 | 3 << 5 | 7);  // 2025-03-07
    e.time = static_cast<uint16_t>(9 << 11 | 5 << 5);      // 09:05
  };
  set(0, "FILE.BIN", dir_attr_file, 1234);
  set(1, "..", dir_attr_directory, 0);
  set(2, "empty", dir_attr_file, 0);
  set(3, "archive.tar.gz", dir_attr_file, 123456789);
  // The entries were written straight into the table, so the count is set by hand. It makes index
  // 4 the first one past the listing.
  t.count = 4;
  EXPECT_EQ(entry_text(ui, 0), "FILE     BIN    1234 25-03-07 09-05 ");
  const std::string stamp = " 25-03-07 09-05 ";
  EXPECT_EQ(entry_text(ui, 1), fields("..", "   <DIR>") + stamp);
  EXPECT_EQ(entry_text(ui, 2), fields("empty", "        ") + stamp);
  // The name splits at its last dot: archive.tar is cut to eight characters and gz is the
  // extension. The size has nine digits, too many for the eight cells, so it is shown in KiB
  // rounded down: 123456789 / 1024 = 120563.
  EXPECT_EQ(entry_text(ui, 3), fields("archive. gz", " 120563K") + stamp);
  EXPECT_EQ(entry_text(ui, 4), std::string(35, ' '));  // past the listing
}

}  // namespace
}  // namespace rw

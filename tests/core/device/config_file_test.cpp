// Finding the configuration files and refusing malformed ones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/base/files/write_seam.h"
#include "core/base/services/program_exit.h"
#include "core/base/text/sjis.h"
#include "core/device/config_path.h"
#include "core/device/device_select.h"
#include "core/device/romdef_catalogue.h"
#include "core/device/romdef_file.h"
#include "core/device/vc_load.h"
#include "support/config_fixture.h"

namespace rw {
namespace {

using test::CfgRecord;

// vc_load ends the program by throwing ProgramExit, which this turns into its status. A normal
// return gives -100, which cannot be mistaken for the status 1 the tests expect.
int exit_status_of_vc_load(test::CfgContext& c) {
  try {
    vc_load(c.cx);
  } catch (const ProgramExit& e) {
    return e.status;
  }
  return -100;
}

TEST(ConfigSearch, FindsTheFilesWhateverTheirCase) {
  test::TempWorkDir dir;
  for (const char* name : {"rom.cfg", "ROM.CFG", "Rom.Cfg"}) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(dir.path() / "x");
    test::write_file(name, test::rom_cfg({{"27C256", 7}}));
    test::CfgContext c;
    ASSERT_EQ(romdef_open(c.cx), 0);
    // The path keeps the spelling found in the directory, not the one the program asks for.
    EXPECT_EQ(c.cx.device.rom_cfg.path(), name);
    romdef_close(c.cx);
    // Removed so that the next spelling is the only catalogue in the directory.
    std::filesystem::remove(name);
  }
  test::write_file("vc.cfg", test::vc_cfg(test::default_vc_lines()));
  test::CfgContext c;
  EXPECT_EQ(vc_load(c.cx), 0);
  EXPECT_EQ(c.cx.device.voltages.vcc.size(), 3u);
}

TEST(ConfigSearch, FallsBackToTheEnvironmentDirectory) {
  test::TempWorkDir dir;
  std::filesystem::create_directory("conf");
  test::write_file("conf/Rom.cfg", test::rom_cfg({{"27C256", 7}}));
  test::write_file("conf/VC.CFG", test::vc_cfg(test::default_vc_lines()));
  const std::string conf = (dir.path() / "conf").string();
  // A directory may be given bare, with a slash or with a backslash at its end. All three must
  // join to the same path with one slash. ROM leads to the catalogue and VC to the voltage file.
  for (const std::string& value : {conf, conf + "/", conf + "\\"}) {
    SCOPED_TRACE(value);
    ::setenv("ROM", value.c_str(), 1);
    ::setenv("VC", value.c_str(), 1);
    test::CfgContext c;
    ASSERT_EQ(romdef_open(c.cx), 0);
    EXPECT_EQ(c.cx.device.rom_cfg.path(), conf + "/Rom.cfg");
    romdef_close(c.cx);
    EXPECT_EQ(vc_load(c.cx), 0);
    EXPECT_EQ(romdef_find(c.cx, "27C256"), 1);
  }
  // The current directory comes first.
  test::write_file("ROM.CFG", test::rom_cfg({}));
  // The variables from the last pass are not cleared here, so both places hold a catalogue and the
  // order of the search decides.
  test::CfgContext c;
  ASSERT_EQ(romdef_open(c.cx), 0);
  EXPECT_EQ(c.cx.device.rom_cfg.path(), "ROM.CFG");
  romdef_close(c.cx);
}

TEST(ConfigSearch, APathLongerThan79CharactersIsRefusedNotCut) {
  test::TempWorkDir dir;
  // The joined path "<dir>/ROM.CFG" is 80 characters.
  std::string deep = dir.path().string() + "/";
  while (deep.size() < 80 - 8) deep += "d";
  // "/ROM.CFG" is 8 characters, so the directory must be 72 long. The check also stops the test
  // when the temporary directory is already longer than that, as the padding loop then adds
  // nothing.
  ASSERT_EQ(deep.size() + 8, 80u);
  std::filesystem::create_directories(deep);
  test::write_file(deep + "/ROM.CFG", test::rom_cfg({}));
  // The file exists at this path, so the empty result comes from the length alone.
  EXPECT_FALSE(config_file_in(deep, "ROM.CFG").has_value());
  ::setenv("ROM", deep.c_str(), 1);
  test::CfgContext c;
  // Opening ends the program instead of going on with a shortened path, which could name another
  // file.
  EXPECT_THROW(romdef_open(c.cx), ProgramExit);

  // One character shorter fits.
  std::string fits = deep.substr(0, deep.size() - 1);
  std::filesystem::create_directories(fits);
  test::write_file(fits + "/ROM.CFG", test::rom_cfg({}));
  ASSERT_TRUE(config_file_in(fits, "ROM.CFG").has_value());
  // 71 characters of directory and 8 of "/ROM.CFG" give 79, the longest path accepted.
  EXPECT_EQ(config_file_in(fits, "ROM.CFG")->size(), 79u);
}

TEST(ConfigSearch, MissingVoltageFileEndsTheProgram) {
  test::TempWorkDir dir;
  test::CfgContext c;
  // The two lines expected below are compared as Shift-JIS bytes. They say that the VC
  // configuration file cannot be opened and ask whether the environment variable is set wrongly.
  EXPECT_EQ(exit_status_of_vc_load(c), 1);
  EXPECT_EQ(c.console.out, sjis("VCコンフィグファイルがオープン出来ません。\n") +
                               sjis("環境変数の指定は間違っていませんか。\n"));
}

TEST(VoltageFile, ReadsEntriesCommentsAndLaterEntriesWin) {
  test::TempWorkDir dir;
  std::vector<std::string> lines = test::default_vc_lines();
  lines.push_back(test::fixed("a comment line", 30) + "\r\n");
  // This would be a valid 6.25V entry with code 999 but for the X, so reading it as an entry would
  // raise the count checked below.
  lines.push_back(test::fixed("VCCROM X  6.25V  0999", 30) +
                  "\r\n");  // eighth character X: comment
  lines.push_back(test::vc_line("VCCROM", "6.25V", 64));
  test::write_file("VC.CFG", test::vc_cfg(lines));
  test::CfgContext c;
  ASSERT_EQ(vc_load(c.cx), 0);
  const VoltageTable& t = c.cx.device.voltages;
  // Three default entries and the added one: an entry with a name already present is kept beside
  // the first, not put in its place, and neither comment line counts. Which of the two applies is
  // decided at lookup.
  ASSERT_EQ(t.vcc.size(), 4u);
  ASSERT_EQ(t.vpp.size(), 2u);
  EXPECT_EQ(t.vcc[0].name, "5V     ");
  EXPECT_EQ(t.vpp[0].code, 125);
  EXPECT_EQ(t.vpp[0].code2, 50);
  // Fills in the current part by hand, so that device_select resolves the voltage names without a
  // catalogue. The names carry their padding to seven characters, as the table holds them.
  c.cx.device.current.ctg = 7;
  c.cx.device.current.vcc = "6.25V  ";
  c.cx.device.current.vpp = "21V    ";
  c.cx.device.current.kpals = 3;
  ASSERT_EQ(device_select(c.cx), 0);
  EXPECT_EQ(c.cx.device.setup.vcc_code, 64) << "the later VCCROM entry of the same name wins";
  EXPECT_EQ(c.cx.device.setup.vpp_code, 210);
}

struct VcCase {
  const char* what;
  std::string content;
  const char* message;
};

TEST(VoltageFile, MalformedFilesNameTheFileAndLineAndEndTheProgram) {
  const std::string good = test::vc_line("VCCROM", "5V", 50);
  std::vector<std::string> vcc21;
  for (int i = 0; i < 21; ++i) vcc21.push_back(test::vc_line("VCCROM", "V" + std::to_string(i), i));
  std::vector<std::string> vpp21;
  for (int i = 0; i < 21; ++i)
    vpp21.push_back(test::vc_line("VPPROM", "P" + std::to_string(i), i, i));
  const std::vector<VcCase> cases = {
      {"empty file", "", "VC.CFG line 1: not three digits and CR LF \n"},
      {"count not digits", "0x2\r\n" + good,
       "VC.CFG line 1: the entry count is not three digits \n"},
      {"count of two digits", "01\r\n" + good, "VC.CFG line 1: not three digits and CR LF \n"},
      {"fewer lines than counted", "003\r\n" + good + good,
       "VC.CFG line 4: missing: the count says 3 entry lines \n"},
      {"line ends in LF only", "002\r\n" + good.substr(0, 30) + "\n" + good,
       "VC.CFG line 2: not 30 characters and CR LF \n"},
      {"code not digits", "001\r\n" + test::fixed("VCCROM     5V      00x0", 30) + "\r\n",
       "VC.CFG line 2: the code (columns 20-23) is not four digits \n"},
      {"second code not digits",
       "001\r\n" + test::fixed("VPPROM     12.5V   0125 12 4", 30) + "\r\n",
       "VC.CFG line 2: the second code (columns 25-28) is not four digits \n"},
      {"21 VCCROM lines", test::vc_cfg(vcc21), "VC.CFG line 22: more than 20 VCCROM lines \n"},
      {"21 VPPROM lines", test::vc_cfg(vpp21), "VC.CFG line 22: more than 20 VPPROM lines \n"},
  };
  for (const VcCase& vc : cases) {
    SCOPED_TRACE(vc.what);
    test::TempWorkDir dir;
    test::write_file("VC.CFG", vc.content);
    test::CfgContext c;
    EXPECT_EQ(exit_status_of_vc_load(c), 1);
    // The exact cause comes first and the general read error follows it, both on the console.
    EXPECT_EQ(c.console.out, std::string(vc.message) + "VC.CFG Read error \n");
    // Holds even when good lines precede the bad one: with 21 entries the first 20 are valid, and
    // still none reaches the table.
    EXPECT_TRUE(c.cx.device.voltages.vcc.empty()) << "nothing is taken over";
  }
}

// Twenty entries of each kind are the most the table holds, and fit.
TEST(VoltageFile, TwentyEntriesOfEachKindFit) {
  test::TempWorkDir dir;
  std::vector<std::string> lines;
  for (int i = 0; i < 20; ++i) lines.push_back(test::vc_line("VCCROM", "V" + std::to_string(i), i));
  // The limit applies to each kind by itself, so 40 entry lines in one file are accepted.
  for (int i = 0; i < 20; ++i)
    lines.push_back(test::vc_line("VPPROM", "P" + std::to_string(i), i, i));
  test::write_file("VC.CFG", test::vc_cfg(lines));
  test::CfgContext c;
  EXPECT_EQ(vc_load(c.cx), 0);
  EXPECT_EQ(c.cx.device.voltages.vpp.size(), 20u);
}

struct CfgCase {
  const char* what;
  std::string content;
  const char* message;  // the alert, without the line end
  // True when the fault lies in the header, so that loading and saving the current device must
  // fail too. False when it lies in a record's line, where the test checks just the lookup and
  // that the file is unchanged.
  bool header_broken = true;
};

// A malformed catalogue gives a clear message, refuses the lookup, and is
// never written.
TEST(CatalogueFile, MalformedCataloguesAreReportedNeverWritten) {
  const std::string good = test::rom_cfg({{"27C256", 7}, {"27C512", 8}});
  auto with_line = [&good](int k, const std::string& text) {
    std::string s = good;
    s.replace(static_cast<std::size_t>(k) * 66, 66, test::cfg_line(text));
    return s;
  };
  std::string bad_digit = test::CfgRecord{"27C512", 8}.text();
  // Index 32 is column 33 in the message, a column that must hold a digit.
  bad_digit[32] = 'x';
  std::string lf_only = good;
  // Record 0 is the line after the 12 header lines and ends at byte 13 * 66 = 858, so byte 856 is
  // its CR. The length stays the same, so a check of the file size alone would not notice.
  lf_only[13 * 66 - 2] = ' ';  // record 0 ends in blank and LF
  const std::vector<CfgCase> cases = {
      {"shorter than its header", good.substr(0, 5 * 66 + 10),
       "rom.cfg line 11: missing (the file ends before it)"},
      {"count says more records", with_line(10, "count 003"),
       "rom.cfg line 11: counts 3 records, the file holds 2"},
      {"count not three digits", with_line(10, "count 02"),
       "rom.cfg line 11: the record count (columns 7-9) is not three digits"},
      {"count with a letter", with_line(10, "count 0A2"),
       "rom.cfg line 11: the record count (columns 7-9) is not three digits"},
      {"digit column holds a letter", with_line(13, bad_digit),
       "rom.cfg line 14: column 33 holds no digit", false},
      {"line ends in LF only", lf_only, "rom.cfg line 13: not 64 characters and CR LF", false},
  };
  for (const CfgCase& cc : cases) {
    SCOPED_TRACE(cc.what);
    test::TempWorkDir dir;
    test::write_file("VC.CFG", test::vc_cfg(test::default_vc_lines()));
    test::write_file("rom.cfg", cc.content);
    // For this program the alerts come without a line end; the next test covers the default
    // context, where a blank and a newline follow.
    test::CfgContext c(Program::romwriter);
    ASSERT_EQ(vc_load(c.cx), 0);
    // -1 reports a broken catalogue, as opposed to 1 for a part that was found. The record asked
    // for is the second one, so the faults in either record are met on the way.
    EXPECT_EQ(romdef_find(c.cx, "27C512"), -1);
    ASSERT_FALSE(c.fe.msgs.empty());
    EXPECT_EQ(c.fe.msgs[0].first, cc.message);
    EXPECT_EQ(c.fe.msgs[0].second, Tone::alert);
    if (cc.header_broken) {
      romdef_open(c.cx);
      EXPECT_EQ(romdef_load_current(c.cx), -1);
      EXPECT_EQ(romdef_save_current(c.cx), -1);
      romdef_close(c.cx);
    }
    // Compared after the refused save as well, so a save that rewrote the header would show here.
    EXPECT_EQ(test::read_file("rom.cfg"), cc.content) << "nothing written";
  }
}

TEST(CatalogueFile, MessagesInLineModeEndWithBlankAndNewline) {
  test::TempWorkDir dir;
  test::write_file("VC.CFG", test::vc_cfg(test::default_vc_lines()));
  test::write_file("rom.cfg", test::rom_cfg({{"A", 1}}).substr(0, 10 * 66));
  test::CfgContext c;
  ASSERT_EQ(vc_load(c.cx), 0);
  EXPECT_EQ(romdef_find(c.cx, "A"), -1);
  ASSERT_EQ(c.fe.msgs.size(), 1u);
  EXPECT_EQ(c.fe.msgs[0].first, "rom.cfg line 11: missing (the file ends before it) \n");
}

TEST(CatalogueFile, WritesNeverLeaveAGapOrPassAReadOnlyFile) {
  test::TempWorkDir dir;
  const std::string content = test::rom_cfg({{"A", 1}});
  test::write_file("rom.cfg", content);
  test::CfgContext c(Program::romwriter);
  romdef_open(c.cx);
  const std::string rec = test::CfgRecord{"B", 2}.text();
  // The catalogue holds record 0 alone. Index 1 is the next free place and is accepted below,
  // while index 2 would leave a hole in the file.
  EXPECT_EQ(romdef_line_write(c.cx, 2, rec), -1) << "record 1 does not exist yet";
  EXPECT_EQ(romdef_line_write(c.cx, 1, rec), 0) << "appending the next record is fine";
  romdef_close(c.cx);
  // The appended line is the sole change: the count in the header still says 1. A caller that adds
  // a record has to update the count itself.
  EXPECT_EQ(test::read_file("rom.cfg"), content + test::cfg_line(rec));

  std::filesystem::permissions("rom.cfg", std::filesystem::perms::owner_read);
  // A user such as root may write in spite of the file mode, and the refusal below could then not
  // be seen.
  if (::access("rom.cfg", W_OK) == 0) GTEST_SKIP() << "running with rights that ignore file modes";
  test::CfgContext r;
  ASSERT_EQ(romdef_open(r.cx), 0) << "a read-only catalogue still opens for reading";
  // The file now holds two records, so the 1 shows that the number is taken from the count line
  // and not from the file size.
  EXPECT_EQ(romdef_count_get(r.cx), 1);
  EXPECT_EQ(romdef_line_write(r.cx, 0, rec), -1);
  romdef_close(r.cx);
}

// Fails every step of a file replacement as a full disk would.
class DiskFull : public WriteSeam {
 public:
  // A returned errno value makes the step fail with that error; 0 lets it go ahead.
  int before_step(WriteStep) override { return ENOSPC; }
};

// Fails one step of a file replacement (counted from 1) as a full disk would.
class FailStep : public WriteSeam {
 public:
  explicit FailStep(int step) : step_(step) {}
  // The count goes up before the comparison, so the first step is number 1. Steps after the
  // failing one succeed again.
  int before_step(WriteStep) override { return ++seen_ == step_ ? ENOSPC : 0; }

 private:
  int step_;
  int seen_ = 0;
};

// A catalogue with a second name is filled in place; when that copy fails,
// the alert names where the new version is, instead of a plain "left as it
// was".
TEST(CatalogueFile, ACatalogueWithTwoNamesWhoseCopyFailsNamesItsPartialFile) {
  test::TempWorkDir dir;
  const std::string content = test::rom_cfg({{"A", 1}, {"B", 2}});
  test::write_file("ROM.CFG", content);
  // A hard link gives the same file a second name. Renaming a new file over ROM.CFG would leave
  // OTHER.CFG on the old contents, which is why such a catalogue has to be filled in place.
  ASSERT_EQ(::link("ROM.CFG", "OTHER.CFG"), 0);
  test::CfgContext c(Program::romwriter);
  romdef_open(c.cx);
  const std::string rec = test::CfgRecord{"C", 3}.text();
  ASSERT_EQ(romdef_line_write(c.cx, 0, rec), 0);
  FailStep copy(4);  // the version's write, its sync, the rename's step, then the copy
  c.cx.write_seam = &copy;
  EXPECT_EQ(romdef_commit(c.cx), -1);
  // Taken out before the close below, which commits by itself, and before copy goes out of scope:
  // the context was declared earlier and outlives it.
  c.cx.write_seam = nullptr;
  ASSERT_FALSE(c.fe.msgs.empty());
  EXPECT_EQ(c.fe.msgs.back().first,
            "ROM.CFG write error: No space left on device; the file was left as it was; the new "
            "version is whole in ROM.CFG.partial");
  EXPECT_EQ(test::read_file("ROM.CFG"), content);
  // Both names must still show the old contents, as the failed copy may not leave the shared file
  // half written.
  EXPECT_EQ(test::read_file("OTHER.CFG"), content);
  std::string expected = content;
  // Record 0 starts after 12 header lines of 66 bytes. The partial file has to hold the whole
  // catalogue with the change in it, not just the changed line.
  expected.replace(66 * 12, 66, test::cfg_line(rec));
  EXPECT_EQ(test::read_file("ROM.CFG.partial"), expected);
  romdef_close(c.cx);
}

// Lines written stay in memory until the commit; a commit that fails says
// which file and why, and the catalogue then holds what the disk holds.
TEST(CatalogueFile, ChangesReachTheDiskWholeAtTheCommitOrNotAtAll) {
  test::TempWorkDir dir;
  const std::string content = test::rom_cfg({{"A", 1}, {"B", 2}});
  test::write_file("ROM.CFG", content);
  test::CfgContext c(Program::romwriter);
  romdef_open(c.cx);
  const std::string rec = test::CfgRecord{"C", 3}.text();
  ASSERT_EQ(romdef_line_write(c.cx, 0, rec), 0);
  EXPECT_EQ(test::read_file("ROM.CFG"), content) << "not on the disk before the commit";

  // Fails from the first step on, so no whole new version exists and the message names no partial
  // file, unlike a failure in the final copy.
  DiskFull full;
  c.cx.write_seam = &full;
  EXPECT_EQ(romdef_commit(c.cx), -1);
  ASSERT_FALSE(c.fe.msgs.empty());
  EXPECT_EQ(c.fe.msgs.back().first,
            "ROM.CFG write error: No space left on device; the file was left as it was");
  EXPECT_EQ(c.fe.msgs.back().second, Tone::alert);
  EXPECT_EQ(test::read_file("ROM.CFG"), content);
  std::string line;
  // Reading goes through the open catalogue, so this shows that the copy in memory went back to
  // the old record too. The name fills the first 20 columns.
  ASSERT_EQ(romdef_line_read(c.cx, 0, line), 0);
  EXPECT_EQ(line.substr(0, 20), "A                   ") << "the change is dropped";

  c.cx.write_seam = nullptr;
  // The same catalogue stays usable after a failed commit, without being opened again.
  ASSERT_EQ(romdef_line_write(c.cx, 1, rec), 0);
  romdef_close(c.cx);  // the last close commits
  std::string expected = content;
  // Only record 1, at line index 13, differs. Record 0 is still A, so the change dropped by the
  // failed commit does not slip in with the later one.
  expected.replace(66 * 13, 66, test::cfg_line(rec));
  EXPECT_EQ(test::read_file("ROM.CFG"), expected);
}

}  // namespace
}  // namespace rw

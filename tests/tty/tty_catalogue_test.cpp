// The line-mode questions that read the catalogue: the device prompt and the
// device list ("RP").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/services/program_exit.h"
#include "core/device/vc_load.h"
#include "support/config_fixture.h"
#include "tty/tty_front_end.h"

namespace rw {
namespace {

// PART0 to PART9 give names of exactly 15 characters, PART10 and PART11 give 16, one more than a
// column of the list holds.
std::vector<test::CfgRecord> records(int n) {
  std::vector<test::CfgRecord> r;
  for (int i = 0; i < n; ++i) {
    r.push_back({"PART" + std::to_string(i) + "-LONG-NAME", 4});
  }
  return r;
}

// Members are built in the order declared: the scratch directory comes before the constructor body
// writes its relative file names, and cx before fe, which takes it. vc_load runs last, with both
// files and the context's pointers in place.
struct TtyWithCatalogue {
  explicit TtyWithCatalogue(const std::vector<test::CfgRecord>& recs,
                            std::deque<std::string> input = {})
      : console(std::move(input)), fe(cx) {
    test::write_file("ROM.CFG", test::rom_cfg(recs));
    test::write_file("VC.CFG", test::vc_cfg(test::default_vc_lines()));
    cx.console = &console;
    cx.fe = &fe;
    vc_load(cx);
  }
  test::TempWorkDir dir;
  Context cx{Program::romwriter_tty};
  test::ScriptConsole console;
  TtyFrontEnd fe;
};

// Twelve names break the line after index 4 and 9; the newline before "Ok ?" closes the last line
// of two. The one queued line answers "Ok ?".
TEST(TtyListDevices, FiveNamesOfFifteenColumnsToALine) {
  TtyWithCatalogue t(records(12), {"whatever"});
  t.fe.list_devices();
  std::string expected = "Defined rom \n";
  for (int i = 0; i < 12; ++i) {
    expected += test::fixed("PART" + std::to_string(i) + "-LONG-NAME", 15);
    if (i % 5 == 4) expected += "\n";
  }
  expected += "\nOk ?";
  EXPECT_EQ(t.console.out, expected);
}

TEST(TtyListDevices, ListsHiddenRecordsToo) {
  std::vector<test::CfgRecord> recs = {{"SHOWN", 4}, {"HIDDEN", 4}};
  recs[1].disp = 0;
  TtyWithCatalogue t(recs, {""});
  t.fe.list_devices();
  EXPECT_EQ(t.console.out,
            "Defined rom \n" + test::fixed("SHOWN", 15) + test::fixed("HIDDEN", 15) + "\nOk ?");
}

// The wanted record stands second, so a lookup that settled for the first one would show in the
// name.
TEST(TtyAskDevice, NameIsUpperCasedAndBlankPadded) {
  for (const char* answer : {"2764a", "2764A", "2764A   "}) {
    TtyWithCatalogue t({{"27256", 7}, {"2764A", 4}}, {answer});
    t.cx.device.selected = false;
    EXPECT_EQ(t.fe.ask_device(), 0) << answer;
    EXPECT_EQ(t.cx.device.current.name, test::fixed("2764A", 20)) << answer;
    EXPECT_EQ(t.console.out, "Input rom type = ");
  }
}

// The second answer is 26 characters long and its first 20 equal the record's padded name, so it
// would be accepted if it were cut.
TEST(TtyAskDevice, UnknownOrOverlongNameIsAnInputError) {
  const std::vector<std::string> answers = {"2764B", "2764A" + std::string(20, ' ') + "X",
                                            std::string(60, 'A')};
  for (const std::string& answer : answers) {
    TtyWithCatalogue t({{"2764A", 4}}, {answer});
    EXPECT_EQ(t.fe.ask_device(), -1);
    EXPECT_EQ(t.cx.job.job_error, -1);
    EXPECT_EQ(t.console.out, "Input rom type = Rom type input error \n");
  }
}

TEST(TtyAskVerifyMedium, RomVerifyAsksTheDeviceUnlessGiven) {
  TtyWithCatalogue t({{"2764A", 4}}, {"1", "2764a"});
  EXPECT_EQ(t.fe.ask_verify_medium(), 0);
  EXPECT_EQ(t.cx.job.verify_fmt, 1);
  EXPECT_NE(t.console.out.find(" Input = Input rom type = "), std::string::npos);

  // With only the medium queued, a device question would find the input exhausted and throw
  // ProgramExit.
  TtyWithCatalogue given({{"2764A", 4}}, {"1"});
  given.cx.job.given.rom = 1;
  EXPECT_EQ(given.fe.ask_verify_medium(), 0);
  EXPECT_EQ(given.console.out.find("Input rom type"), std::string::npos);
}

}  // namespace
}  // namespace rw

// The example workspace shipped in examples/: a catalogue with parts of
// every category and the voltage table they need.
#include <gtest/gtest.h>

#include <set>

#include "core/device/category_table.h"
#include "core/device/device_select.h"
#include "core/device/romdef_catalogue.h"
#include "core/device/romdef_file.h"
#include "core/device/romdef_record.h"
#include "core/device/vc_load.h"
#include "core/device/voltage_lookup.h"
#include "support/config_fixture.h"

namespace rw {
namespace {

class BundledCatalogue : public ::testing::Test {
 protected:
  // Works on copies in a temporary directory, so opening and loading cannot alter the shipped
  // files. The voltage table is loaded here because the catalogue tests look up voltage names in
  // it.
  void SetUp() override {
    const std::filesystem::path examples = std::filesystem::path(ROMW_SOURCE_DIR) / "examples";
    std::filesystem::copy_file(examples / "ROM.CFG", dir.path() / "ROM.CFG");
    std::filesystem::copy_file(examples / "VC.CFG", dir.path() / "VC.CFG");
    ASSERT_EQ(vc_load(cx), 0);
  }
  // Opens, reads and closes the catalogue on each call, so a test must not rely on it staying open
  // afterwards. The number of records comes from the catalogue's own count, not from the file
  // size.
  std::vector<RomDef> records() {
    std::vector<RomDef> defs;
    romdef_open(cx);
    const int count = romdef_count_get(cx);
    EXPECT_GT(count, 0);
    std::string line;
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(romdef_line_read(cx, i, line), 0);
      defs.push_back(romdef_decode(line));
    }
    romdef_close(cx);
    return defs;
  }
  test::TempWorkDir dir;
  test::CfgContext c;
  Context& cx = c.cx;
};

TEST_F(BundledCatalogue, FileIsWholeLinesAndCountsItsRecords) {
  const std::string file = test::read_file("ROM.CFG");
  // A line is 64 characters of text and CR LF, 66 bytes in all.
  ASSERT_EQ(file.size() % 66, 0u);
  for (std::size_t k = 0; k < file.size() / 66; ++k) {
    EXPECT_EQ(file.substr(k * 66 + 64, 2), "\r\n") << "line " << k;
  }
  // Twelve header lines come before the first record. This ties the stored count to the file size:
  // a record added without raising the count fails here.
  EXPECT_EQ(records().size(), file.size() / 66 - 12);
  EXPECT_NE(file.substr(0, 64).find("catalogue"), std::string::npos)
      << "the free header says what the file is";
}

TEST_F(BundledCatalogue, EveryCategoryHasAPartAndEveryVoltageIsDefined) {
  std::set<int> categories;
  std::set<std::string> names;
  for (const RomDef& d : records()) {
    SCOPED_TRACE(d.name);
    categories.insert(d.ctg);
    // insert() gives false in second when the name is already in the set, which would mean two
    // parts with one name.
    EXPECT_TRUE(names.insert(d.name).second) << "names are unique";
    for (char ch : d.name)
      EXPECT_FALSE(ch >= 'a' && ch <= 'z') << "names are upper case: lookups upper-case theirs";
    // A negative code means that the voltage name is not in the table, so a misspelt or
    // differently padded name in a record shows up here.
    EXPECT_GE(vcc_code_of(cx.device.voltages, d.vcc), 0);
    EXPECT_GE(vpp_code_of(cx.device.voltages, d.vpp), 0);
    EXPECT_TRUE(d.disp == 0 || d.disp == 1);
    EXPECT_GE(d.retry, 1);
  }
  // As many different numbers as there are categories, with 0 the lowest and kCategoryCount - 1
  // the highest, leaves no gap: every category has a part.
  EXPECT_EQ(categories.size(), static_cast<std::size_t>(kCategoryCount));
  EXPECT_EQ(*categories.begin(), 0);
  EXPECT_EQ(*categories.rbegin(), kCategoryCount - 1);
}

TEST_F(BundledCatalogue, VoltageTableFitsTheDac) {
  const VoltageTable& t = cx.device.voltages;
  EXPECT_GE(vcc_code_of(t, kReadVccName), 0) << "the Vcc for reading";
  // Codes have four digits in the file, so values above 255 could be written there; one byte is
  // the limit checked here.
  for (const VccEntry& e : t.vcc) EXPECT_LE(e.code, 255) << e.name;
  for (const VppEntry& e : t.vpp) {
    EXPECT_LE(e.code, 255) << e.name;
    EXPECT_LE(e.code2, 255) << e.name;
  }
  // Names are compared with their padding, seven characters in all, so "6V" needs five blanks
  // after it.
  for (const char* v : {"6V     ", "6.25V  "}) EXPECT_GE(vcc_code_of(t, v), 0) << v;
  for (const char* v : {"12.5V  ", "12.75V ", "13V    ", "21V    ", "25V    "})
    EXPECT_GE(vpp_code_of(t, v), 0) << v;
}

TEST_F(BundledCatalogue, EveryPartIsFoundAndSelectedWithoutReports) {
  for (const RomDef& d : records()) {
    SCOPED_TRACE(d.name);
    // The lookup makes the part current, and the selection below works on that part. A failed
    // lookup ends the test, since the codes would then belong to another part.
    ASSERT_EQ(romdef_find(cx, d.name), 1);
    EXPECT_EQ(algorithm_select(cx, 1), 0);
    EXPECT_GE(cx.device.setup.vcc_code, 0);
    EXPECT_GE(cx.device.setup.vpp_code, 0);
    EXPECT_GE(cx.device.read_vcc_code, 0);
  }
  // Checked after the loop, so one message from any of the parts is enough to fail.
  EXPECT_TRUE(c.console.out.empty()) << c.console.out;
  EXPECT_TRUE(c.fe.msgs.empty());
}

TEST_F(BundledCatalogue, PartsTheEndToEndRunsUse) {
  struct Want {
    const char* name;
    const char* category;
  };
  // The name is the one in the catalogue and the category is the name of the table row it must
  // lead to. Several parts may share a row, as M27C801 and 27C080 do with 27080. The lookup alone
  // sets setup.name, without algorithm_select.
  for (const Want& w : {Want{"27C256", "27256"}, Want{"M27C801", "27080"}, Want{"27C080", "27080"},
                        Want{"27C1024", "271024"}, Want{"AT28C256", "28C256"},
                        Want{"AT29C256", "29C256"}, Want{"2764A", "2764A"}, Want{"27C010", "27010"},
                        Want{"27C4001", "274001"}, Want{"28F010", "28F010"}}) {
    SCOPED_TRACE(w.name);
    ASSERT_EQ(romdef_find(cx, w.name), 1);
    EXPECT_STREQ(cx.device.setup.name, w.category);
  }
}

TEST_F(BundledCatalogue, CurrentDeviceLoads) {
  romdef_open(cx);
  EXPECT_EQ(romdef_load_current(cx), 0);
  romdef_close(cx);
  EXPECT_TRUE(cx.device.selected);
  EXPECT_FALSE(cx.device.disp_list.empty());
  // records() opens the catalogue again by itself, which is why the close above comes first. The
  // display list has to be shorter than the full set of records.
  EXPECT_LT(cx.device.disp_list.size(), records().size()) << "some parts are hidden";
}

}  // namespace
}  // namespace rw

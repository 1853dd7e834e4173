// The board refuses a device whose supplies or pulse lie outside its part's
// data sheet row, before it touches a port.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/board/board_dac.h"
#include "core/board/part_datasheet.h"
#include "core/board/port_protocol.h"
#include "core/board/power_sequence.h"
#include "core/device/category_table.h"
#include "core/device/device_select.h"
#include "core/device/romdef_catalogue.h"
#include "core/device/vc_load.h"
#include "support/board_fixture.h"
#include "support/fixtures.h"

namespace rw {
namespace {

// Every device of the bundled catalogue, by its name in ROM.CFG.
std::vector<std::string> bundled_devices() {
  std::ifstream cfg(std::string(ROMW_SOURCE_DIR) + "/examples/ROM.CFG", std::ios::binary);
  std::vector<std::string> names;
  std::string line;
  for (int n = 1; std::getline(cfg, line); ++n) {
    if (n < 13) continue;  // the header, the job and the current device
    std::string name = line.substr(0, 20);
    name.erase(name.find_last_not_of(' ') + 1);
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

class PartRanges : public test::BoardTest {
 protected:
  PartRanges() {
    const std::filesystem::path examples = std::filesystem::path(ROMW_SOURCE_DIR) / "examples";
    std::filesystem::copy_file(examples / "ROM.CFG", "ROM.CFG");
    std::filesystem::copy_file(examples / "VC.CFG", "VC.CFG");
    cx.console = &console;
  }
  void select(const std::string& name) {
    ASSERT_EQ(vc_load(cx), 0);
    ASSERT_EQ(romdef_find(cx, name), 1) << name;
    algorithm_select(cx, 1);
  }
  // within_ranges with one code replaced, the rest as selected.
  bool takes(bool programming, int16_t DeviceSetup::*code, int16_t value) {
    const DeviceSetup kept = cx.device.setup;
    const int16_t read_vcc = cx.device.read_vcc_code;
    if (code != nullptr) {
      cx.device.setup.*code = value;
    } else {
      cx.device.read_vcc_code = value;
    }
    const bool ok = within_ranges(cx, programming);
    cx.device.setup = kept;
    cx.device.read_vcc_code = read_vcc;
    return ok;
  }

  test::TempDir temp;
  test::ScriptConsole console;
};

// The lowest and highest DAC code inside [lo, hi] mV.
int16_t lowest_code(int32_t lo) {
  int16_t c = 0;
  while (dac_code_mv(c) < lo) ++c;
  return c;
}
int16_t highest_code(int32_t hi) {
  int16_t c = 255;
  while (dac_code_mv(c) > hi) --c;
  return c;
}

TEST_F(PartRanges, EveryBundledDeviceResolvesInsideItsRowAndOneStepOutsideIsRefused) {
  const std::vector<std::string> devices = bundled_devices();
  ASSERT_EQ(devices.size(), 56u);
  for (const std::string& name : devices) {
    SCOPED_TRACE(name);
    select(name);
    const PartDatasheet& d = part_datasheet(cx.device.setup.sheet);
    trace.clear();
    EXPECT_TRUE(within_ranges(cx, true)) << fe.notes.back();
    EXPECT_TRUE(within_ranges(cx, false)) << fe.notes.back();
    struct Range {
      bool programming;
      int16_t DeviceSetup::*code;  // nullptr: the reading Vcc
      int32_t lo, hi;
    };
    std::vector<Range> ranges = {
        {true, &DeviceSetup::vcc_code, d.prog_vcc_min_mv, d.prog_vcc_max_mv},
        {false, nullptr, d.read_vcc_min_mv, d.read_vcc_max_mv}};
    if (d.prog_vpp_max_mv != 0) {
      for (int16_t DeviceSetup::*vpp : {&DeviceSetup::vpp_code, &DeviceSetup::vpp_code2}) {
        ranges.push_back({true, vpp, d.prog_vpp_min_mv, d.prog_vpp_max_mv});
      }
    }
    for (const Range& r : ranges) {
      SCOPED_TRACE(testing::Message() << (r.programming ? "programming " : "reading ") << r.lo
                                      << "-" << r.hi << " mV");
      const int16_t lo = lowest_code(r.lo);
      const int16_t hi = highest_code(r.hi);
      EXPECT_TRUE(takes(r.programming, r.code, lo));
      EXPECT_TRUE(takes(r.programming, r.code, hi));
      EXPECT_FALSE(takes(r.programming, r.code, static_cast<int16_t>(lo - 1)));
      // The DAC ends at FFh (25.5 V): a range above it has no code outside.
      if (hi < 255) {
        EXPECT_FALSE(takes(r.programming, r.code, static_cast<int16_t>(hi + 1)));
      }
    }
    // The Vpp of a Read counts only where the socket keeps it on the part.
    const int16_t above = static_cast<int16_t>(highest_code(d.prog_vpp_max_mv) + 1);
    if (d.prog_vpp_max_mv != 0 && above <= 255) {
      EXPECT_EQ(takes(false, &DeviceSetup::vpp_code, above), !d.vpp_wired);
      EXPECT_EQ(takes(false, &DeviceSetup::vpp_code2, above), !d.vpp_wired);
    }
    EXPECT_TRUE(trace.log.empty()) << "no port touched";
  }
}

TEST(PartDatasheets, EveryCategoryNamesARowOfItsOwnAndNoneIsAllowedNothing) {
  std::set<const PartDatasheet*> rows;
  for (int ctg = 0; ctg < kCategoryCount; ++ctg) {
    const RomCategory& row = *category_row(ctg);
    SCOPED_TRACE(row.name);
    const PartDatasheet& d = part_datasheet(row.sheet);
    EXPECT_STREQ(d.category, row.name) << "the row it names is another category's";
    EXPECT_LT(d.read_vcc_min_mv, d.read_vcc_max_mv);
    EXPECT_LT(d.prog_vcc_min_mv, d.prog_vcc_max_mv);
    rows.insert(&d);
  }
  EXPECT_EQ(rows.size(), std::size_t{kCategoryCount});
  for (const DatasheetRow no_row :
       {DatasheetRow::none, static_cast<DatasheetRow>(kDatasheetRowCount + 1)}) {
    const PartDatasheet& none = part_datasheet(no_row);
    for (const bool programming : {true, false}) {
      for (int32_t mv = 0; mv <= 25500; mv += 100) {
        EXPECT_NE(outside_ranges(none, "27C999", {programming, mv, mv, 100'000}), "") << mv;
      }
    }
  }
}

TEST_F(PartRanges, APulseOutsideTheRowsWidthRangeIsRefused) {
  struct Case {
    const char* part;
    uint8_t pulse_code;
    bool takes;
  };
  // 2716: 45-55 ms; 27C256 (the 27256 row): 95 us-78.75 ms; the EEPROMs'
  // write cycle is no pulse.
  const Case cases[] = {{"2716", 0x42, true},    {"2716", 0x04, false},   {"2716", 0x52, false},
                        {"27C256", 0x24, true},  {"27C256", 0x14, false}, {"27C256", 0x7E, false},
                        {"AT28C256", 0x04, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.part << " " << std::hex << int{c.pulse_code});
    select(c.part);
    EXPECT_EQ(takes(true, &DeviceSetup::pulse_code, c.pulse_code), c.takes);
    EXPECT_TRUE(takes(false, &DeviceSetup::pulse_code, c.pulse_code)) << "a Read gives no pulse";
  }
}

TEST_F(PartRanges, TheLongestOverProgrammingPulseMustLieInsideTheRowsWidthRange) {
  struct Case {
    const char* part;
    uint8_t pulse_code;
    int16_t retry, mul;
    bool takes;
  };
  // 2764 (NMOS, 1 ms pulses): at most 63 ms; 27C256: at most 78.75 ms; the
  // pulse after the last of `retry` tries is tries x mul periods, and a
  // retry of 0 still makes one try. The 28F rows give no pulses here and the
  // EEPROMs' write cycle is no pulse.
  const Case cases[] = {
      {"2764", 0x34, 21, 3, true},   {"2764", 0x34, 22, 3, false},  {"2764", 0x34, 63, 1, true},
      {"2764", 0x34, 64, 1, false},  {"27C256", 0x34, 26, 3, true}, {"27C256", 0x34, 27, 3, false},
      {"27C256", 0x3A, 0, 9, true},  {"27C256", 0x3A, 0, 0, true},  {"27C256", 0x44, 0, 9, false},
      {"27C256", 0x34, 25, 0, true}, {"28F010", 0x14, 25, 9, true}, {"AT28C256", 0x44, 25, 9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.part << " " << std::hex << int{c.pulse_code} << std::dec
                                    << " retry " << c.retry << " mul " << c.mul);
    select(c.part);
    cx.device.setup.pulse_code = c.pulse_code;
    cx.device.setup.retry = c.retry;
    cx.device.setup.mul = c.mul;
    fe.notes.clear();
    EXPECT_EQ(within_ranges(cx, true), c.takes);
    if (!c.takes) {
      ASSERT_EQ(fe.notes.size(), 1u);
      EXPECT_EQ(fe.notes[0].rfind("The over-programming pulse ", 0), 0u) << fe.notes[0];
    }
    EXPECT_TRUE(within_ranges(cx, false)) << "a Read gives no pulse";
  }
  // The words name the pulse and the range.
  select("2764");
  cx.device.setup.pulse_code = 0x34;
  cx.device.setup.retry = 22;
  cx.device.setup.mul = 3;
  fe.notes.clear();
  EXPECT_FALSE(within_ranges(cx, true));
  EXPECT_EQ(fe.notes, std::vector<std::string>{
                          "The over-programming pulse 66ms is above the 2764's pulse width range "
                          "950us-63ms: the part would be damaged. Fix its entry in ROM.CFG or "
                          "VC.CFG"});
}

TEST_F(PartRanges, A27C256GivenVpp21VIsRefusedWithoutAPortAccess) {
  select("27C256");
  cx.device.setup.vpp_code = 210;
  cx.device.setup.vpp_code2 = 210;
  trace.clear();
  EXPECT_EQ(power_up_write(cx), -1);
  EXPECT_TRUE(trace.log.empty()) << trace.dump();
  const std::string why =
      "Vpp 21V is above the 27C256's programming range 12.20-13.00 V: the part would be damaged. "
      "Fix its entry in ROM.CFG or VC.CFG";
  EXPECT_EQ(fe.notes, std::vector<std::string>{why});
  ASSERT_TRUE(cx.outcome.has(Cause::part_ranges));
  // The same on the simulated board: nothing reaches it.
  use_sim();
  fe.notes.clear();
  EXPECT_EQ(power_up_write(cx), -1);
  EXPECT_TRUE(trace.log.empty()) << trace.dump();
  EXPECT_EQ(fe.notes, std::vector<std::string>{why});
  // A Read of it is fine: its socket keeps Vpp off while reading.
  fe.notes.clear();
  EXPECT_EQ(power_up_read(cx), 0);
  EXPECT_TRUE(fe.notes.empty());
  board_off(cx);
  // The second Vpp code alone at 21 V: refused in its own name.
  cx.device.setup.vpp_code = 128;
  trace.clear();
  EXPECT_EQ(power_up_write(cx), -1);
  EXPECT_TRUE(trace.log.empty()) << trace.dump();
  EXPECT_EQ(fe.notes, std::vector<std::string>{
                          "Vpp2 21V is above the 27C256's programming range 12.20-13.00 V: the "
                          "part would be damaged. Fix its entry in ROM.CFG or VC.CFG"});
}

}  // namespace
}  // namespace rw

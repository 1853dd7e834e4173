// Parts of the bundled catalogue, selected as the programs select them, on
// the simulated board.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/board/erase.h"
#include "core/board/port_protocol.h"
#include "core/board/power_sequence.h"
#include "core/board/rom_write.h"
#include "core/device/device_select.h"
#include "core/device/romdef_catalogue.h"
#include "core/device/vc_load.h"
#include "support/board_fixture.h"
#include "support/fixtures.h"

namespace rw {
namespace {

class BundledDevice : public test::BoardTest {
 protected:
  // Members are constructed before this body runs, so temp already exists when the files are
  // copied to relative names.
  BundledDevice() {
    const std::filesystem::path examples = std::filesystem::path(ROMW_SOURCE_DIR) / "examples";
    std::filesystem::copy_file(examples / "ROM.CFG", "ROM.CFG");
    std::filesystem::copy_file(examples / "VC.CFG", "VC.CFG");
    cx.console = &console;
  }
  // Each step works on what the one before left in cx: the tables are loaded, the part is looked
  // up (1 means found), then its programming routine is chosen.
  void select(const char* name) {
    ASSERT_EQ(vc_load(cx), 0);
    ASSERT_EQ(romdef_find(cx, name), 1) << name;
    ASSERT_EQ(algorithm_select(cx, 1), 0) << name;
  }
  // 13 is odd, so 256 addresses in a row give 256 different bytes, and a misplaced write shows.
  // The lanes differ by 5Bh, which reveals swapped bytes: at 3F0h lane 0 is 30h and lane 1 is 8Bh.
  static int16_t pattern(int32_t a, int lane) {
    return static_cast<int16_t>((a * 13 + lane * 0x5B) & 0xFF);
  }

  test::TempDir temp;
  test::ScriptConsole console;
};

TEST_F(BundledDevice, OnePartOfEachClassIsWrittenAndReadBack) {
  // Classes 0, 1, 1, 2, 2 (word-wide), 3, 3, 4, 6, 7.
  for (const char* name : {"2716", "2732A", "27C080", "2764A", "27C1024", "27C256", "27C4001",
                           "MBM27C4000", "AT29C256", "AT28C256"}) {
    SCOPED_TRACE(name);
    select(name);
    fe.msgs.clear();
    SimBoard& board = use_sim();
    // The 96 addresses cross 400h, so the low address byte wraps from FFh to 00h and the next one
    // changes as well.
    const int32_t from = 0x3F0;
    const int32_t to = 0x450;
    ASSERT_EQ(power_up_write(cx), 0);
    ASSERT_TRUE(program_range(from, to, pattern));
    // Reading starts from a board switched off, under the read power-up and not the write one.
    board_off(cx);
    ASSERT_EQ(power_up_read(cx), 0);
    // Only a word-wide part has a second lane to compare; for the others hi is ignored.
    const bool word = cx.device.setup.width == 1;
    for (int32_t a = from; a < to; ++a) {
      addr_set(cx, a);
      addr_out(cx);
      int16_t lo = 0;
      int16_t hi = 0;
      rom_read1(cx, lo, hi);
      EXPECT_EQ(lo, pattern(a, 0)) << std::hex << a;
      if (word) {
        EXPECT_EQ(hi, pattern(a, 1)) << std::hex << a;
      }
    }
    board_off(cx);
    // Counted after the last board_off, so the rules are checked over power-up, writing, reading
    // and power-down together.
    EXPECT_EQ(board.counters().violations(), 0u) << test::broken_rules(board.counters());
    EXPECT_TRUE(fe.msgs.empty());
  }
}

TEST_F(BundledDevice, EepromsEraseAndUvPartsDoNot) {
  // What the board counts: the byte write of the AT29C256 clears the rest of
  // its sector; the six command cycles reach a UV part as short pulses.
  struct Case {
    const char* name;
    bool erases;
    const char* broken;
    const char* posted;  // what the erase says; "" for nothing
  };
  for (const Case c : {Case{"AT29C256", true, "sector_partial=1 ", "Erase AT29C256 \n"},
                       Case{"AT28C256", true, "", "Erase AT28C256 \n"},
                       Case{"27C256", false, "pulse_width=6 ", ""}}) {
    SCOPED_TRACE(c.name);
    select(c.name);
    SimBoard& board = use_sim();
    ASSERT_EQ(power_up_write(cx), 0);
    // Every bit is programmed to 0, so the byte reads FFh again only if the erase really worked.
    cx.job.one_address = 0x4321;
    cx.job.d0 = 0x00;
    ASSERT_EQ(rom_write1(cx), 0);
    ASSERT_EQ(power_up_write(cx), 0);
    fe.msgs.clear();
    // The result is 0 for the UV part too; what tells the cases apart is the message and the
    // contents.
    EXPECT_EQ(chip_erase(cx), 0);
    EXPECT_EQ(fe.texts(),
              *c.posted ? std::vector<std::string>{c.posted} : std::vector<std::string>{});
    EXPECT_EQ(board.contents()[0x4321], c.erases ? 0xFF : 0x00);
    // Cleared so that the count below comes from this scan alone.
    cx.job.err_count = 0;
    fe.msgs.clear();
    EXPECT_EQ(erase_scan(cx, 0x4300, 0x4400), 0);
    // The scan returns 0 either way and reports through err_count: on the UV part the one byte at
    // 4321h is still 00h, which makes 1.
    EXPECT_EQ(cx.job.err_count, c.erases ? 0 : 1);
    EXPECT_EQ(test::broken_rules(board.counters()), c.broken);
  }
}

}  // namespace
}  // namespace rw

// The simulated board programs, reads and erases each class of part the way
// the board does, and counts what breaks the protocol.
#include "platform/sim/sim_board.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/board/board_dac.h"
#include "core/board/board_ports.h"
#include "core/board/board_timer.h"
#include "core/board/eeprom_write.h"
#include "core/board/erase.h"
#include "core/board/port_protocol.h"
#include "core/board/power_sequence.h"
#include "core/board/rom_write.h"
#include "support/board_fixture.h"

namespace rw {
namespace {

class SimBoardTest : public test::BoardTest {
 protected:
  static int16_t pattern(int32_t a, int lane) {
    return static_cast<int16_t>((a * 7 + lane * 0x35) & 0xFF);
  }

  // Writes the pattern at device addresses [from, to).
  void write_pattern(int32_t from, int32_t to) {
    ASSERT_EQ(power_up_write(cx), 0);
    ASSERT_TRUE(program_range(from, to, pattern));
    board_off(cx);
  }
  // Reads [from, to) in reading mode.
  std::vector<std::pair<int16_t, int16_t>> read_back(int32_t from, int32_t to) {
    std::vector<std::pair<int16_t, int16_t>> got;
    EXPECT_EQ(power_up_read(cx), 0);
    for (int32_t a = from; a < to; ++a) {
      addr_set(cx, a);
      addr_out(cx);
      int16_t lo = 0;
      int16_t hi = 0;
      rom_read1(cx, lo, hi);
      got.emplace_back(lo, hi);
    }
    board_off(cx);
    return got;
  }
};

TEST_F(SimBoardTest, EachClassProgramsAndReadsBackAPattern) {
  // 2716, 2732, 27512, 2764, 271024 (word), 27256, MBM274000, 29C256, 28C256.
  for (int ctg : {0, 1, 8, 3, 19, 7, 22, 46, 47}) {
    use_row(ctg);
    SimBoard& board = use_sim();
    write_pattern(0x100, 0x140);
    const auto got = read_back(0x100, 0x140);
    for (int32_t a = 0x100; a < 0x140; ++a) {
      const auto& g = got[static_cast<std::size_t>(a - 0x100)];
      EXPECT_EQ(g.first, pattern(a, 0)) << "row " << ctg << " at " << std::hex << a;
      if (cx.device.setup.width == 1) {
        EXPECT_EQ(g.second, pattern(a, 1)) << "row " << ctg;
      }
    }
    const SimCounters& c = board.counters();
    EXPECT_EQ(c.violations(), 0u) << "row " << ctg << ": " << test::broken_rules(c);
    if (static_cast<int>(cx.device.setup.alg) <= 4) {  // the pulse-programmed classes
      EXPECT_GT(c.pulses, 0u) << "row " << ctg;
    } else {
      // The over-programming call repeats the whole byte write.
      EXPECT_EQ(c.eeprom_bytes, cx.device.setup.mul != 0 ? 0x80u : 0x40u) << "row " << ctg;
    }
    EXPECT_TRUE(fe.msgs.empty()) << "row " << ctg << ": " << fe.texts().front();
  }
}

TEST_F(SimBoardTest, AClassRoutineDoesNotProgramAPartOfAnotherClass) {
  use_row(0);  // a 2716 in the socket, the 2764 routine installed
  use_sim();
  cx.device.setup.retry = 3;
  cx.device.setup.mul = 0;
  cx.board.algorithm = pulse_algorithm_for(ProgClass::pgm_pin);
  ASSERT_EQ(power_up_write(cx), 0);
  cx.job.one_address = 0x10;
  cx.job.d0 = 0x00;
  EXPECT_EQ(rom_write1(cx), -1);
  EXPECT_EQ(sim->contents()[0x10], 0xFF);
}

TEST_F(SimBoardTest, WeakCellTakesOnItsKthPulse) {
  use_row(3);
  SimSettings s = no_file();
  s.weak.push_back({0x20, 2});
  SimBoard& board = use_sim(s);
  cx.device.setup.retry = 20;  // 20 tries of 1 ms, 3x their time over-programming: 60 ms at most
  cx.device.setup.mul = 3;
  ASSERT_EQ(power_up_write(cx), 0);
  cx.job.one_address = 0x20;
  cx.job.d0 = 0x5A;
  EXPECT_EQ(rom_write1(cx), 0);
  EXPECT_EQ(board.counters().pulses, 8u) << "two pulses of one period and one of six";
  EXPECT_EQ(board.contents()[0x20], 0x5A);
}

TEST_F(SimBoardTest, StuckCellMakesRomWrite1Report) {
  use_row(3);
  SimSettings s = no_file();
  s.stuck.push_back({0x105, 0xFF});
  use_sim(s);
  write_pattern(0x100, 0x105);
  ASSERT_EQ(power_up_write(cx), 0);
  cx.job.one_address = 0x105;
  cx.job.d0 = 0x00;
  cx.job.d1 = -1;
  EXPECT_EQ(rom_write1(cx), -1);
  EXPECT_EQ(fe.texts(), (std::vector<std::string>{"Can't writed \n", "ad = 105 d0 = ff  d1 = ff \n",
                                                  "        dr0 = 0 dr1 = ff \n"}));
  EXPECT_EQ(sim->counters().violations(), 0u);
}

TEST_F(SimBoardTest, ChipEraseClearsAnEeprom) {
  for (int ctg : {46, 47}) {
    use_row(ctg);
    SimBoard& board = use_sim();
    write_pattern(0x7F00, 0x7F40);  // A14 set: the class 7 copy to A15 matters
    ASSERT_NE(board.contents()[0x7F01], 0xFF);
    ASSERT_EQ(power_up_write(cx), 0);
    EXPECT_EQ(chip_erase(cx), 0);
    for (const auto& g : read_back(0x7F00, 0x7F40)) EXPECT_EQ(g.first, 0xFF) << "row " << ctg;
    EXPECT_EQ(board.counters().violations(), 0u) << test::broken_rules(board.counters());
  }
}

TEST_F(SimBoardTest, ChipEraseDoesNotEraseAUvPart) {
  use_row(7);
  SimBoard& board = use_sim();
  write_pattern(0x100, 0x140);
  const std::vector<uint8_t> before = board.contents();
  ASSERT_EQ(power_up_write(cx), 0);
  chip_erase(cx);
  for (std::size_t i = 0; i < before.size(); ++i) {
    // Only the EEPROM command cycles may have programmed more bits.
    EXPECT_EQ(board.contents()[i] & before[i], board.contents()[i]) << i;
  }
  for (int32_t a = 0x100; a < 0x140; ++a)
    EXPECT_EQ(board.contents()[static_cast<std::size_t>(a)], pattern(a, 0));
}

TEST_F(SimBoardTest, EepromIgnoresAWriteWithoutTheUnlock) {
  use_row(47);
  SimBoard& board = use_sim();
  ASSERT_EQ(power_up_write(cx), 0);
  eep_byte_cycle(cx, 0x100, 0x00);
  eep_byte_cycle(cx, 0x5555, 0x00);
  board_off(cx);
  EXPECT_EQ(board.contents()[0x100], 0xFF);
  EXPECT_EQ(board.contents()[0x5555], 0xFF);
}

TEST_F(SimBoardTest, EmptySocketReadsFf) {
  use_row(3);
  SimSettings s = no_file();
  s.empty_socket = true;
  use_sim(s);
  ASSERT_EQ(power_up_write(cx), 0);
  cx.job.one_address = 0;
  cx.job.d0 = 0x12;
  EXPECT_EQ(rom_write1(cx), -1);
  EXPECT_EQ(read_back(0, 1)[0].first, 0xFF);
}

TEST_F(SimBoardTest, CountsProtocolViolations) {
  use_row(3);
  SimBoard& board = use_sim();
  ASSERT_EQ(power_up_write(cx), 0);
  // A read in programming mode: Vpp is on the part.
  int16_t lo = 0;
  int16_t hi = 0;
  rom_read1(cx, lo, hi);
  EXPECT_EQ(board.counters().count(SimRule::vpp_on_read), 1u);
  // The PPI drives the bus while the part's outputs are enabled.
  cx.board.control = kCtlBus | kCtlCe | kCtlOe;
  cx.port->out(kControlLatch, cx.board.control);
  cx.port->out(kPpiControl, kPpiDriveData);
  EXPECT_EQ(board.counters().count(SimRule::bus_contention), 1u);
  // Power switched while the part is selected.
  cx.port->out(kPowerLatch, 0x20);
  EXPECT_EQ(board.counters().count(SimRule::power_while_selected), 1u);
  // The highest DAC code.
  dac_write(cx, 4, 0xFF);
  EXPECT_EQ(board.counters().count(SimRule::dac_ff), 1u);
}

// In real-time mode the program polls the timer many more times while a
// period passes on the host; none of those polls may count as device time.
TEST_F(SimBoardTest, RealTimeKeepsTheDeviceTimeOfVirtualTime) {
  use_row(7);
  int64_t device_ns[2] = {0, 0};
  for (const bool realtime : {false, true}) {
    SimSettings s = no_file();
    s.realtime = realtime;
    SimBoard& board = use_sim(s);
    const auto start = std::chrono::steady_clock::now();
    timer_code_set(cx, 0x24);  // 100 us
    cx.port->out(kTimerPort, 0x24);
    ASSERT_EQ(timer_run_n(cx, 20), 0);
    ASSERT_EQ(timer_wait(cx, 0x12), 0);  // 50 us
    const auto elapsed = std::chrono::steady_clock::now() - start;
    device_ns[realtime ? 1 : 0] = board.device_time_ns();
    if (realtime) {
      EXPECT_GE(elapsed, std::chrono::microseconds(20 * 100 + 50)) << "periods of real length";
    }
  }
  EXPECT_EQ(device_ns[1], device_ns[0]);
  EXPECT_GE(device_ns[0], 20 * 100'000 + 50'000);
}

}  // namespace
}  // namespace rw

// The rules of the part's data sheet the simulated board enforces, one by
// one at the port level: what programs a cell, what damages the part, and
// how the EEPROMs behave in their write cycle.
#include <gtest/gtest.h>

#include <vector>

#include "core/board/board_dac.h"
#include "core/board/board_ports.h"
#include "core/board/board_timer.h"
#include "core/board/eeprom_write.h"
#include "core/board/port_protocol.h"
#include "core/board/power_sequence.h"
#include "core/board/rom_write.h"
#include "platform/sim/sim_image.h"
#include "support/board_fixture.h"

namespace rw {
namespace {

class SimPartRules : public test::BoardTest {
 protected:
  // One location programmed with one pulse try and no over-programming.
  int program_once(int32_t address, int16_t value) {
    cx.device.setup.retry = 1;
    cx.device.setup.mul = 0;
    cx.job.one_address = address;
    cx.job.d0 = value;
    cx.job.d1 = -1;
    return rom_write1(cx);
  }
  int16_t read_at(int32_t address) {
    addr_set(cx, address);
    addr_out(cx);
    int16_t lo = 0;
    int16_t hi = 0;
    rom_read1(cx, lo, hi);
    return lo;
  }
  uint64_t count(SimRule r) const { return sim->counters().count(r); }
  // A part whose cells hold old_at(a), in the image file PART.BIN.
  SimSettings with_old_contents(std::size_t size) {
    std::vector<uint8_t> old(size);
    for (std::size_t a = 0; a < size; ++a) old[a] = old_at(static_cast<int32_t>(a));
    EXPECT_TRUE(sim_image_save("PART.BIN", old));
    SimSettings s;
    s.image = "PART.BIN";
    return s;
  }
  static uint8_t old_at(int32_t a) { return static_cast<uint8_t>((a * 5 + 3) & 0xFF); }
  test::TempDir temp;
};

TEST_F(SimPartRules, ACellProgramsOnlyWithVppAboveVccAndInsideTheProgrammingRange) {
  struct Case {
    int16_t vpp;  // DAC code (100 mV)
    bool programs;
    uint64_t out_of_range;  // pulses counted outside the programming range
    uint64_t without_vpp;   // pulses timed with Vpp not above Vcc
  };
  // 27256 family: Vcc 6.1 V here, Vpp 12.2-13.0 V, 14 V at most.
  const Case cases[] = {{61, false, 0, 1},    // Vpp at Vcc: no pulse at all
                        {50, false, 0, 1},    // below Vcc
                        {110, false, 1, 0},   // 11 V: too low to program
                        {128, true, 0, 0},    // 12.8 V
                        {135, false, 1, 0}};  // 13.5 V: above the range, under the maximum
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vpp);
    use_row(7);
    cx.device.setup.vpp_code = c.vpp;
    cx.device.setup.vpp_code2 = c.vpp;
    use_sim();
    ASSERT_EQ(power_up_beyond_ranges(), 0);
    EXPECT_EQ(program_once(0x40, 0x00), c.programs ? 0 : -1);
    EXPECT_EQ(sim->contents()[0x40], c.programs ? 0x00 : 0xFF);
    EXPECT_EQ(count(SimRule::program_voltage), c.out_of_range);
    EXPECT_EQ(count(SimRule::program_vpp_low), c.without_vpp);
    EXPECT_FALSE(sim->part_damaged());
  }
}

// Vpp left at 5 V: the report names the part's programming range and the
// Vpp the pin had, counts every pulse (the over-programming pulse too) and
// the first address.
TEST_F(SimPartRules, APulseWithoutVppNamesThePartsVppRange) {
  use_row(7);  // 27256: Vcc 6.1 V, 3 tries and one over-programming pulse
  cx.device.setup.vpp_code = 50;
  cx.device.setup.vpp_code2 = 50;
  cx.device.setup.retry = 3;
  cx.device.setup.mul = 1;
  use_sim();
  ASSERT_EQ(power_up_beyond_ranges(), 0);
  cx.job.one_address = 0x123;
  cx.job.d0 = 0x00;
  cx.job.d1 = -1;
  EXPECT_EQ(rom_write1(cx), -1);
  const std::vector<BoardProblem> problems = sim->take_problems();
  ASSERT_EQ(problems.size(), 1u) << test::broken_rules(sim->counters());
  EXPECT_EQ(problems[0].text,
            "Simulated part: a programming pulse with Vpp below the part's programming range of "
            "12.20-13.00 V (5.00 V at the pin; not programmed)");
  EXPECT_EQ(problems[0].count, 4u);
  EXPECT_EQ(problems[0].first_address, 0x123);
  EXPECT_TRUE(problems[0].fails);
  EXPECT_EQ(sim->take_problems().size(), 0u) << "reported once";
}

TEST_F(SimPartRules, APulseOutsideTheWidthRangeIsCountedAndTooShortAPulseDoesNotProgram) {
  struct Case {
    int ctg;
    uint8_t pulse_code;
    bool programs;
    uint64_t bad_width;
  };
  const Case cases[] = {{0, 0x42, true, 0},   // 2716: 50 ms
                        {0, 0x04, false, 1},  // 2716: 1 us
                        {0, 0x52, true, 1},   // 2716: 100 ms
                        {7, 0x24, true, 0},   // 27C256: 100 us
                        {7, 0x7E, true, 1}};  // 27C256: 60 s
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "row " << c.ctg << " code " << std::hex << int{c.pulse_code});
    use_row(c.ctg);
    cx.device.setup.pulse_code = c.pulse_code;
    use_sim();
    ASSERT_EQ(power_up_beyond_ranges(), 0);
    EXPECT_EQ(program_once(0x10, 0x3C), c.programs ? 0 : -1);
    EXPECT_EQ(count(SimRule::pulse_width), c.bad_width);
  }
}

TEST_F(SimPartRules, ByteNeedsFollowASeededSpreadAndGrowAsVppFalls) {
  // At 12.3 V a 27C256 byte needs 3.5 times its time at 12.75 V: several
  // 100 us pulses, a different number for different bytes.
  auto pulses_per_byte = [this](uint32_t seed) {
    use_row(7);
    cx.device.setup.vpp_code = 123;
    cx.device.setup.vpp_code2 = 123;
    SimSettings s = no_file();
    s.seed = seed;
    use_sim(s);
    cx.device.setup.mul = 0;
    EXPECT_EQ(power_up_write(cx), 0);
    std::vector<uint64_t> pulses;
    for (int32_t a = 0; a < 16; ++a) {
      const uint64_t before = sim->counters().pulses;
      cx.job.one_address = a;
      cx.job.d0 = 0x00;
      cx.job.d1 = -1;
      EXPECT_EQ(rom_write1(cx), 0) << a;
      pulses.push_back(sim->counters().pulses - before);
    }
    return pulses;
  };
  const std::vector<uint64_t> first = pulses_per_byte(1);
  EXPECT_EQ(pulses_per_byte(1), first) << "the same seed, the same part";
  EXPECT_NE(pulses_per_byte(2), first) << "another seed, another part";
  uint64_t least = first[0];
  uint64_t most = first[0];
  for (uint64_t n : first) {
    least = std::min(least, n);
    most = std::max(most, n);
  }
  EXPECT_GE(least, 2u);
  EXPECT_GT(most, least);
}

TEST_F(SimPartRules, CellsOnlyGoFromOneToZero) {
  use_row(7);
  use_sim();
  ASSERT_EQ(power_up_write(cx), 0);
  EXPECT_EQ(program_once(0x20, 0x0F), 0);
  EXPECT_EQ(program_once(0x20, 0xF0), -1) << "the 0 bits stay 0";
  EXPECT_EQ(sim->contents()[0x20], 0x00);
}

TEST_F(SimPartRules, EraseSettingErasesOnlyAtTheFirstPowerOn) {
  use_row(7);
  SimSettings s = with_old_contents(0x8000);
  s.erase = true;
  use_sim(s);
  ASSERT_EQ(power_up_write(cx), 0);
  EXPECT_EQ(sim->contents()[0x30], 0xFF) << "erased before first use";
  EXPECT_EQ(program_once(0x30, 0x12), 0);
  board_off(cx);
  ASSERT_EQ(power_up_read(cx), 0);
  EXPECT_EQ(read_at(0x30), 0x12) << "not erased again";
  board_off(cx);
}

TEST_F(SimPartRules, AClass3RoutineNeverProgramsAClass4Part) {
  // The class 3 read-back releases OE with the data bus not driven: that is
  // not the OE strobe the MBM27C4000 needs before its CE pulse.
  use_row(22);
  use_sim();
  cx.board.algorithm = pulse_algorithm_for(ProgClass::ce_pulse);
  ASSERT_EQ(power_up_write(cx), 0);
  cx.device.setup.retry = 5;
  cx.device.setup.mul = 0;
  cx.job.one_address = 0x100;
  cx.job.d0 = 0x00;
  cx.job.d1 = -1;
  EXPECT_EQ(rom_write1(cx), -1);
  EXPECT_EQ(sim->contents()[0x100], 0xFF);
  EXPECT_EQ(sim->counters().pulses, 0u);
  cx.board.algorithm = pulse_algorithm_for(ProgClass::oe_strobe);
  EXPECT_EQ(program_once(0x100, 0x00), 0) << "its own routine programs it";
}

TEST_F(SimPartRules, OverVoltageOrVppWithoutVccDamagesThePart) {
  struct Case {
    const char* what;
    int16_t vcc, vpp;
    SimRule rule;
  };
  const Case cases[] = {{"Vpp 25 V on a 27C256", 62, 250, SimRule::over_voltage},
                        {"Vcc 12 V", 120, 127, SimRule::over_voltage},
                        {"Vpp with Vcc 0 V", 0, 127, SimRule::vpp_without_vcc}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    use_row(7);
    cx.device.setup.vcc_code = c.vcc;
    cx.device.setup.vpp_code = c.vpp;
    cx.device.setup.vpp_code2 = c.vpp;
    use_sim(with_old_contents(0x8000));
    power_up_beyond_ranges();
    EXPECT_EQ(count(c.rule), 1u);
    EXPECT_TRUE(sim->part_damaged());
    board_off(cx);
    ASSERT_EQ(power_up_read(cx), 0);
    int wrong = 0;
    for (int32_t a = 0; a < 64; ++a) wrong += read_at(a) != old_at(a);
    EXPECT_GT(wrong, 16) << "a damaged part reads unreliably";
  }
}

TEST_F(SimPartRules, VppSwitchedOnWithThePowerOffDamagesThePart) {
  use_row(3);  // 2764: Vpp switch bit 3
  use_sim();
  dac_write(cx, kDacVpp, 210);
  cx.port->out(kPowerLatch, 0x08);
  EXPECT_EQ(count(SimRule::vpp_without_vcc), 1u);
  EXPECT_TRUE(sim->part_damaged());
}

TEST_F(SimPartRules, ReadingTheWiredVppSocketsAndThe2716SettleAreWarningsOnly) {
  use_row(0);  // 2716: no Vpp switch
  use_sim();
  ASSERT_EQ(power_up_write(cx), 0);
  EXPECT_EQ(program_once(0x7, 0x5A), 0);
  board_off(cx);
  ASSERT_EQ(power_up_read(cx), 0);
  EXPECT_EQ(read_at(0x7), 0x5A);
  board_off(cx);
  EXPECT_EQ(count(SimRule::program_state_settle), 2u) << "once per power-up";
  EXPECT_EQ(count(SimRule::vpp_on_read_wired), 1u);
  EXPECT_EQ(sim->counters().violations(), 0u) << test::broken_rules(sim->counters());
  EXPECT_EQ(sim->contents()[0], 0xFF) << "the settle is not taken as a pulse";
}

TEST_F(SimPartRules, APulseInReadingModeOnAWiredVppSocketIsCountedAndDoesNotProgram) {
  // The MBM27C4000 keeps its Vpp in reading mode, but Vcc is the reading 5 V.
  use_row(22);
  use_sim();
  ASSERT_EQ(power_up_read(cx), 0);
  EXPECT_EQ(program_once(0x80, 0x00), -1);
  EXPECT_EQ(sim->contents()[0x80], 0xFF);
  EXPECT_EQ(count(SimRule::program_voltage), 1u);
}

// --- EEPROMs ---------------------------------------------------------------

TEST_F(SimPartRules, EepromUnlockNeeds55hAt2AAAh) {
  for (int32_t second : {0x2AAB, 0x2AAA}) {
    SCOPED_TRACE(second);
    use_row(47);
    use_sim();
    ASSERT_EQ(power_up_write(cx), 0);
    eep_byte_cycle(cx, 0x5555, 0xAA);
    eep_byte_cycle(cx, second, 0x55);
    eep_byte_cycle(cx, 0x5555, 0xA0);
    eep_byte_cycle(cx, 0x1000, 0x42);
    timer_wait(cx, kTimerEraseWait);
    EXPECT_EQ(sim->contents()[0x1000], second == 0x2AAA ? 0x42 : 0xFF);
  }
}

TEST_F(SimPartRules, DuringTheWriteCycleReadsPollAndWritesAreIgnored) {
  use_row(47);
  use_sim(with_old_contents(0x8000));
  ASSERT_EQ(power_up_write(cx), 0);
  eep_byte_cycle(cx, 0x5555, 0xAA);
  eep_byte_cycle(cx, 0x2AAA, 0x55);
  eep_byte_cycle(cx, 0x5555, 0xA0);
  eep_byte_cycle(cx, 0x0200, 0x35);
  EXPECT_EQ(read_at(0x0200), old_at(0x200)) << "the load still open: the old byte";
  EXPECT_EQ(count(SimRule::eeprom_read_loading), 1u);
  timer_wait(cx, 0x24);  // 100 us: the load has ended, the cycle runs
  // Data polling: read cycles of the last byte loaded.
  const int16_t first = read_at(0x0200);
  const int16_t second = read_at(0x0200);
  EXPECT_EQ(first & 0x80, 0x80) << "DQ7: the complement of the byte's 0";
  EXPECT_NE(first & 0x40, second & 0x40) << "DQ6 toggles with each read cycle";
  // Two samples of the bus in one read cycle: DQ6 stands still.
  cx.board.control |= kCtlCe | kCtlOe;
  cx.port->out(kControlLatch, cx.board.control);
  const uint8_t held1 = cx.port->in(kPortA);
  const uint8_t held2 = cx.port->in(kPortA);
  cx.board.control = static_cast<uint8_t>(cx.board.control & ~(kCtlCe | kCtlOe));
  cx.port->out(kControlLatch, cx.board.control);
  EXPECT_EQ(held1 & 0x40, held2 & 0x40);
  EXPECT_EQ(count(SimRule::eeprom_read_busy), 0u) << "polling breaks no rule";
  read_at(0x0300);  // data wanted elsewhere: status bits come
  EXPECT_EQ(count(SimRule::eeprom_read_busy), 1u);
  eep_byte_cycle(cx, 0x5555, 0xAA);
  EXPECT_EQ(count(SimRule::eeprom_write_busy), 1u);
  timer_wait(cx, kTimerEraseWait);
  EXPECT_EQ(read_at(0x0200), 0x35);
  EXPECT_EQ(sim->counters().eeprom_cycles, 1u);
}

TEST_F(SimPartRules, PowerOffInTheWriteCycleLeavesTheNewBytesUndefined) {
  use_row(47);
  use_sim(with_old_contents(0x8000));
  ASSERT_EQ(power_up_write(cx), 0);
  std::vector<int16_t> units(64, 0x00);
  cx.job.one_address = 0x400;
  trace.sequences_set = Sequences::standard;  // the wait of a fixed period, and
  cx.device.setup.pulse_code = 0x04;          // 1 us instead of the write cycle
  ASSERT_EQ(page_write(cx, cx.job.one_address, units.data(), 64), 0);
  board_off(cx);
  EXPECT_EQ(count(SimRule::eeprom_power_off), 1u);
  int zeros = 0;
  for (int32_t a = 0x400; a < 0x440; ++a)
    zeros += sim->contents()[static_cast<std::size_t>(a)] == 0x00;
  EXPECT_LT(zeros, 8) << "neither written nor kept";
  EXPECT_EQ(sim->contents()[0x440], old_at(0x440)) << "the next page is untouched";
}

TEST_F(SimPartRules, The29C256WritesWholeSectorsThe28C256OnlyLoadedBytes) {
  struct Case {
    int ctg;
    bool sector;
  };
  for (const Case c : {Case{46, true}, Case{47, false}}) {
    SCOPED_TRACE(c.ctg);
    use_row(c.ctg);
    use_sim(with_old_contents(0x8000));
    ASSERT_EQ(power_up_write(cx), 0);
    cx.job.one_address = 0x1005;
    cx.job.d0 = 0x11;
    cx.device.setup.retry = 1;
    cx.device.setup.mul = 0;
    EXPECT_EQ(rom_write1(cx), 0);
    board_off(cx);
    for (int32_t a = 0x1000; a < 0x1040; ++a) {
      const uint8_t want = a == 0x1005 ? 0x11 : c.sector ? 0xFF : old_at(a);
      EXPECT_EQ(sim->contents()[static_cast<std::size_t>(a)], want) << std::hex << a;
    }
    EXPECT_EQ(count(SimRule::sector_partial), c.sector ? 1u : 0u);
  }
}

}  // namespace
}  // namespace rw

// rom_write1: pulses, retries, over-programming and the failure report.
#include "core/board/rom_write.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/board_fixture.h"

namespace rw {
namespace {

// A programming routine that records the pulse lengths it was given and reads
// back what the test scripts: the location takes after `takes_after` pulses.
struct ScriptedPart {
  // One entry for each call, the over-programming pulse included, so the size of this list is also
  // the number of the current attempt.
  std::vector<int16_t> pulses;
  std::vector<std::pair<int16_t, int16_t>> driven;
  int takes_after = 1;
  // What b0 and b1 read back until the location takes.
  int16_t before0 = 0xFF;
  int16_t before1 = 0xFF;
  // Keeps b1 at before1 even after the location has taken, so that just the high byte differs.
  bool high_byte_stuck = false;
};
// The routine is handed just the context and the pulse data, so it reaches its script through this
// pointer. The fixture points it at its own part and clears it when it goes.
ScriptedPart* scripted = nullptr;  // the part of the running test

int scripted_pulse(Context& cx, int16_t& b0, int16_t& b1, int16_t n) {
  scripted->pulses.push_back(n);
  scripted->driven.emplace_back(cx.job.d0, cx.job.d1);
  // The pulse is recorded before this test, so it counts itself: with takes_after = 2 the first
  // call reads back before0 and the second d0.
  const bool took = static_cast<int>(scripted->pulses.size()) >= scripted->takes_after;
  b0 = took ? cx.job.d0 : scripted->before0;
  b1 = took && !scripted->high_byte_stuck ? cx.job.d1 : scripted->before1;
  return 0;
}

class RomWrite : public test::BoardTest {
 protected:
  RomWrite() {
    scripted = &part;
    use_row(3);
    cx.board.algorithm = scripted_pulse;
    // The failure report prints this address in hex, hence "ad = 10" in its text.
    cx.job.one_address = 0x10;
  }
  ~RomWrite() override { scripted = nullptr; }
  ScriptedPart part;
};

TEST_F(RomWrite, OverProgramsWithTriesTimesMul) {
  // The first pulse fails and the second takes, so the last one is 2 tries times mul 3 = 6.
  cx.device.setup.retry = 25;
  cx.device.setup.mul = 3;
  part.takes_after = 2;
  cx.job.d0 = 0x5A;
  EXPECT_EQ(rom_write1(cx), 0);
  EXPECT_EQ(part.pulses, (std::vector<int16_t>{1, 1, 6}));
  EXPECT_TRUE(fe.msgs.empty());
}

// With mul 0 no over-programming pulse follows. A d1 of -1, meaning no data, appears as ff in the
// report.
TEST_F(RomWrite, RetryZeroGivesExactlyOnePulseAndReportsTheFailure) {
  cx.device.setup.retry = 0;
  cx.device.setup.mul = 0;
  part.takes_after = 99;
  part.before0 = 0x7E;
  part.before1 = 0x00;
  cx.job.d0 = 0x5A;
  cx.job.d1 = -1;
  EXPECT_EQ(rom_write1(cx), -1);
  EXPECT_EQ(part.pulses, (std::vector<int16_t>{1}));
  EXPECT_EQ(fe.texts(), (std::vector<std::string>{"Can't writed \n", "ad = 10 d0 = 7e  d1 = 0 \n",
                                                  "        dr0 = 5a dr1 = ff \n"}));
}

// All 4 tries fail, yet a pulse of 4 times 2 = 8 is still given before the error is returned.
TEST_F(RomWrite, FailedLocationStillGetsTheOverProgrammingPulse) {
  cx.device.setup.retry = 4;
  cx.device.setup.mul = 2;
  part.takes_after = 99;
  cx.job.d0 = 0x00;
  EXPECT_EQ(rom_write1(cx), -1);
  EXPECT_EQ(part.pulses, (std::vector<int16_t>{1, 1, 1, 1, 8}));
}

// With -1 in both bytes the part is driven with FF, and its read back of 00 is not compared: one
// pulse, no retry, result 0.
TEST_F(RomWrite, NoDataProgramsFfAndNeverFails) {
  cx.device.setup.retry = 25;
  cx.device.setup.mul = 0;
  part.takes_after = 99;
  part.before0 = 0x00;  // whatever the part reads back
  cx.job.d0 = -1;
  cx.job.d1 = -1;
  EXPECT_EQ(rom_write1(cx), 0);
  EXPECT_EQ(part.pulses.size(), 1u);
  EXPECT_EQ(part.driven[0], (std::pair<int16_t, int16_t>{0xFF, 0xFF}));
}

TEST_F(RomWrite, WordDeviceComparesOnlyTheRequestedBytes) {
  struct Case {
    int16_t d0, d1;
    bool high_stuck;
    int want;
  };
  const Case cases[] = {
      {0x12, -1, true, 0},     // only b0 is compared
      {0x12, 0x34, true, -1},  // b1 differs
      {0x12, 0x34, false, 0},
  };
  for (const Case& c : cases) {
    use_row(19);
    cx.board.algorithm = scripted_pulse;
    cx.device.setup.retry = 2;
    cx.device.setup.mul = 0;
    // Assigning in place empties the recorded pulses but keeps the object's address, so scripted
    // stays valid.
    part = ScriptedPart{};
    part.high_byte_stuck = c.high_stuck;
    part.before1 = 0x00;
    cx.job.d0 = c.d0;
    cx.job.d1 = c.d1;
    EXPECT_EQ(rom_write1(cx), c.want) << c.d0 << " " << c.d1;
  }
}

// Row 3 is current from the constructor. b1 reads 00 against a wanted 34h, and the single try
// still succeeds because b0 matches.
TEST_F(RomWrite, ByteDeviceIgnoresTheHighByte) {
  cx.device.setup.retry = 1;
  part.high_byte_stuck = true;
  part.before1 = 0x00;
  cx.job.d0 = 0x12;
  cx.job.d1 = 0x34;
  EXPECT_EQ(rom_write1(cx), 0);
}

TEST_F(RomWrite, WithoutAProgrammingRoutineNothingIsWritten) {
  cx.board.algorithm = nullptr;  // a class 5 row made current first
  cx.job.d0 = 0x12;
  EXPECT_EQ(rom_write1(cx), -1);
  EXPECT_TRUE(trace.log.empty());
  EXPECT_EQ(fe.texts(),
            (std::vector<std::string>{"No programming method for this device on this board \n"}));
  EXPECT_EQ(cx.job.d0, 0x12);
}

}  // namespace
}  // namespace rw

// The board refuses what would harm a part or hang the program.
#include <gtest/gtest.h>

#include "core/board/board_ports.h"
#include "core/board/erase.h"
#include "core/board/power_sequence.h"
#include "core/board/rom_write.h"
#include "support/board_fixture.h"

namespace rw {
namespace {

class BoardMend : public test::BoardTest {};

TEST_F(BoardMend, UndefinedVoltageNeverReachesTheDac) {
  struct Case {
    bool write;
    int16_t vcc, read_vcc, vpp;
    const char* text;
  };
  const Case cases[] = {
      {true, -1, 50, 125, "Vcc voltage undefined: board not powered"},
      {true, 60, -1, -1, "Vpp voltage undefined: board not powered"},
      {false, 60, -1, 125, "Vcc(read) voltage undefined: board not powered"},
      {false, -1, 50, -1, "Vpp voltage undefined: board not powered"},
  };
  for (const Case& c : cases) {
    use_row(3);
    SimBoard& board = use_sim();
    fe.msgs.clear();
    fe.notes.clear();
    cx.outcome = Outcome{};
    cx.device.setup.vcc_code = c.vcc;
    cx.device.setup.vpp_code = c.vpp;
    cx.device.read_vcc_code = c.read_vcc;
    EXPECT_EQ(c.write ? power_up_write(cx) : power_up_read(cx), -1) << c.text;
    // The program's own line, beside the system's texts; the operation fails.
    EXPECT_TRUE(fe.texts().empty());
    EXPECT_EQ(fe.notes, std::vector<std::string>{c.text});
    EXPECT_TRUE(cx.outcome.has(Cause::voltage_undefined));
    EXPECT_TRUE(trace.outs_to(kPortC).empty()) << "no DAC word was shifted";
    EXPECT_EQ(trace.outs_to(kPowerLatch), std::vector<uint8_t>{0}) << "left off";
    EXPECT_EQ(board.counters().count(SimRule::dac_ff), 0u);
  }
}

TEST_F(BoardMend, UndefinedReadVccDoesNotStopProgrammingMode) {
  use_row(3);
  cx.device.read_vcc_code = -1;
  EXPECT_EQ(power_up_write(cx), 0);
}

TEST_F(BoardMend, BoardThatNeverAnswersEndsTheOperation) {
  use_row(3);
  SimSettings s = no_file();
  s.dead_timer = true;
  use_sim(s);
  cx.board.timer_grace_ms = 20;
  EXPECT_EQ(power_up_write(cx), -1);
  EXPECT_EQ(fe.texts(), std::vector<std::string>{"Board timer does not answer \n"});
  for (uint8_t v : trace.outs_to(kPowerLatch)) EXPECT_EQ(v & kPwrOn, 0) << "never powered";
  EXPECT_EQ(trace.outs_to(kPowerLatch).back(), 0) << "left off";
  // Whatever comes next gives up at once, without a second report.
  cx.job.d0 = 0;
  EXPECT_EQ(rom_write1(cx), -1);
  EXPECT_EQ(fe.msgs.size(), 1u);
  // A new power-up tries again, and fails again.
  EXPECT_EQ(erase_scan(cx, 0, 0x10), -1);
  EXPECT_EQ(fe.msgs.size(), 2u);
}

TEST_F(BoardMend, ReadingAndEraseCheckWorkWithoutAProgrammingRoutine) {
  use_row(38);  // 28F256, class 5, first device of the run
  cx.board.algorithm = nullptr;
  use_sim();
  EXPECT_EQ(erase_scan(cx, 0, 0x40), 0);
  EXPECT_TRUE(fe.has("Erase check ok \n"));
}

}  // namespace
}  // namespace rw

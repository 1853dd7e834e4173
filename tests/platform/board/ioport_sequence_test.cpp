// The real board's own path to the ports: every sequence the board code
// sends through the ioport board reaches its in and out instructions write
// for write as the trace port records it, in every setting. The
// instructions are a recording pair here: no test drives real ports.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/base/state/exit_status.h"
#include "core/board/erase.h"
#include "core/board/port_protocol.h"
#include "platform/board/ioport_board.h"
#include "support/board_fixture.h"
#include "support/step_expander.h"

namespace rw {
namespace {

bool granted(std::string&) { return true; }

// Records each instruction; an in gives what the trace port's reads give
// without a board behind it (FFh: the timer's done bit set).
class RecordingInstructions : public PortInstructions {
 public:
  void out(uint8_t port, uint8_t value) override { log.push_back(out_op(port, value)); }
  uint8_t in(uint8_t port) override {
    log.push_back(in_op(port, 0xFF));
    return 0xFF;
  }
  std::vector<PortAccess> log;
};

// One Write of a few locations (by pages on the page-writing classes), a
// chip erase where the class has one, then a Read of them: every sequence
// of the part's class from its power-up to its power-down.
void golden_run(Context& cx) {
  if (power_up_write(cx) != 0) return;
  const int32_t last = cx.device.setup.max_ad;
  if (class_traits(cx.device.setup.alg).page_write) {
    int16_t units[64];
    for (int i = 0; i < 64; ++i) units[i] = static_cast<int16_t>(i == 5 ? -1 : 0xFF);
    int32_t address = 0x40;
    page_write(cx, address, units, 64);
  } else {
    for (const int32_t a : {int32_t{0}, int32_t{1}, last}) {
      cx.job.one_address = a;
      cx.job.d0 = 0xFF;
      cx.job.d1 = 0xFF;
      rom_write1(cx);
    }
  }
  board_off(cx);
  if (class_traits(cx.device.setup.alg).chip_erase) chip_erase(cx);
  if (power_up_read(cx) != 0) return;
  for (const int32_t a : {int32_t{0}, last}) {
    addr_set(cx, a);
    addr_out(cx);
    int16_t lo = 0;
    int16_t hi = 0;
    rom_read1(cx, lo, hi);
  }
  board_off(cx);
}

class IoPortSequence : public test::BoardTest, public ::testing::WithParamInterface<Sequences> {
 protected:
  // The ioport board with the recording instructions, in the setting under test.
  std::unique_ptr<IoPortBoard> open_board() {
    std::string reason;
    std::unique_ptr<IoPortBoard> board = IoPortBoard::open(granted, reason, io);
    EXPECT_NE(board, nullptr) << reason;
    if (board) board->set_sequences(GetParam());
    return board;
  }
  RecordingInstructions io;
};

TEST_P(IoPortSequence, EveryClassReachesTheInstructionsAsTheTracePortRecordsIt) {
  // One row of each programming class: 2716, 27080, 271024, 274001,
  // MBM274000, 28F256, AT29C256, AT28C256.
  for (const int ctg : {0, 27, 19, 16, 22, 38, 46, 47}) {
    SCOPED_TRACE(ctg);
    use_row(ctg);
    trace = TracePort();
    trace.sequences_set = GetParam();
    cx.port = &trace;
    golden_run(cx);
    ASSERT_GT(trace.log.size(), 200u) << "the run powered the part";

    use_row(ctg);
    const std::unique_ptr<IoPortBoard> board = open_board();
    ASSERT_NE(board, nullptr);
    io.log.clear();
    cx.port = board.get();
    golden_run(cx);
    cx.port = &trace;
    ASSERT_EQ(io.log.size(), trace.log.size());
    EXPECT_TRUE(io.log == trace.log)
        << "first difference at access "
        << (std::mismatch(io.log.begin(), io.log.end(), trace.log.begin()).first - io.log.begin());
  }
}

TEST_P(IoPortSequence, EachPulseRoutineReachesTheInstructionsAsItsStepsSay) {
  const std::unique_ptr<IoPortBoard> board = open_board();
  ASSERT_NE(board, nullptr);
  for (const test::RoutineCase& c : test::kRoutineCases) {
    for (const int16_t n : {int16_t{1}, int16_t{4}}) {
      SCOPED_TRACE(testing::Message() << "row " << c.ctg << " n " << n);
      use_row(c.ctg);
      addr_set(cx, 0x2345);
      cx.board.control = 0x90;
      cx.board.power = 0x26;
      timer_code_set(cx, 0x24);
      cx.job.d0 = 0xA6;
      cx.job.d1 = 0x3C;
      const test::Trace want = test::Expander(cx, n).expand(c.steps);
      io.log.clear();
      cx.port = board.get();
      int16_t b0 = 0;
      int16_t b1 = 0;
      EXPECT_EQ(c.routine(cx, b0, b1, n), 0);
      cx.port = &trace;
      EXPECT_TRUE(io.log == want);
      EXPECT_EQ(b0, 0xFF);
    }
  }
}

TEST_P(IoPortSequence, A27C256GivenVpp21VReachesNoInstruction) {
  use_row(7);  // the 27256 row, which programs the 27C256
  cx.device.setup.vpp_code = 210;
  cx.device.setup.vpp_code2 = 210;
  const std::unique_ptr<IoPortBoard> board = open_board();
  ASSERT_NE(board, nullptr);
  cx.port = board.get();
  EXPECT_EQ(power_up_write(cx), -1);
  EXPECT_TRUE(io.log.empty());
  EXPECT_TRUE(cx.outcome.has(Cause::part_ranges));
  // Its socket keeps Vpp off while reading: a Read reaches the board.
  EXPECT_EQ(power_up_read(cx), 0);
  board_off(cx);
  cx.port = &trace;
  EXPECT_FALSE(io.log.empty());
}

INSTANTIATE_TEST_SUITE_P(EverySetting, IoPortSequence,
                         ::testing::Values(Sequences::standard, Sequences::exact, Sequences::fast),
                         [](const ::testing::TestParamInfo<Sequences>& i) {
                           return i.param == Sequences::exact  ? "exact"
                                  : i.param == Sequences::fast ? "fast"
                                                               : "standard";
                         });

}  // namespace
}  // namespace rw

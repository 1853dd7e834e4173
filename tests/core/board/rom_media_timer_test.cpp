// The device media when the board stops answering in the middle of a run:
// nothing read after that is passed on as data, nothing is reported verified.
#include <gtest/gtest.h>

#include "core/board/board_ports.h"
#include "core/board/power_sequence.h"
#include "core/job/alignment.h"
#include "core/transfer/media/formats/rom_media.h"
#include "core/transfer/transfer.h"
#include "core/transfer/transfer_state.h"
#include "support/board_fixture.h"

namespace rw {
namespace {

// Forwards to the simulated board until told to drop the timer's done bit.
class FailingTimerPort : public BoardPort {
 public:
  explicit FailingTimerPort(BoardPort* inner) : inner_(inner) {}
  void out(uint8_t port, uint8_t value) override { inner_->out(port, value); }
  uint8_t in(uint8_t port) override {
    uint8_t v = inner_->in(port);
    return port == kTimerPort && dead ? static_cast<uint8_t>(v & ~1u) : v;
  }
  bool dead = false;
  int units_taken = 0;  // what reached the sink of the run

 private:
  BoardPort* inner_;
};

FailingTimerPort& failing(Context& cx) { return *static_cast<FailingTimerPort*>(cx.port); }

int16_t count_wt(Context& cx, int16_t n) {
  TransferState& ts = run_state(cx);
  for (int16_t i = 0; i < n; ++i) ts.take();
  failing(cx).units_taken += n;
  return 0;
}

// Kills the timer after the first chunk of the run has been read.
ReadStatus rom_rd_then_fail(Context& cx) {
  const ReadStatus r = rom_rd(cx);
  failing(cx).dead = true;
  return r;
}

class RomMediaTimer : public test::BoardTest {
 protected:
  void SetUp() override {
    use_row(7);  // 27256
    use_sim();
    port = std::make_unique<FailingTimerPort>(&trace);
    cx.port = port.get();
    cx.board.timer_grace_ms = 10;
    ASSERT_EQ(set_alignment(cx, "A"), 0);
    cx.job.top_adrs = 0;
    cx.job.total_ad_n = 0x100;
    cx.job.ofst_wt = 0;
    cx.job.Maxad1b_wt = 0x7FFF;
    ASSERT_EQ(power_up_read(cx), 0);
  }
  std::unique_ptr<FailingTimerPort> port;
};

TEST_F(RomMediaTimer, ReaderStopsTheRunWithAReadError) {
  cx.media.reader = rom_rd_then_fail;
  cx.media.writer = count_wt;
  EXPECT_EQ(transfer(cx), -1);
  EXPECT_EQ(port->units_taken, 32) << "only the chunk read before the failure";
  EXPECT_TRUE(fe.has("Board timer does not answer \n"));
}

// A source of 100h bytes of 00h for the verifier.
ReadStatus zeros_rd(Context& cx) {
  TransferState& ts = run_state(cx);
  ts.src_adrs = ts.read_pos;
  gibs(cx);
  for (int i = 0; i < 32 && ts.remain > 0; ++i) {
    --ts.remain;
    ts.push(0);
    ++ts.read_pos;
  }
  if (ts.remain <= 0) {
    ts.end_of_data = true;
    return ReadStatus::end;
  }
  return ReadStatus::more;
}

TEST_F(RomMediaTimer, VerifierStopsWithoutComparing) {
  port->dead = true;
  cx.media.reader = zeros_rd;
  cx.media.writer = rom_vf;
  EXPECT_EQ(transfer(cx), -1);
  EXPECT_GT(cx.job.err_count, 1);
  EXPECT_TRUE(fe.has("Board timer does not answer \n"));
  for (const auto& m : fe.texts()) EXPECT_EQ(m.find("Verify"), std::string::npos) << m;
}

}  // namespace
}  // namespace rw

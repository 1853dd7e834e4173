// Every sequence that powers the board ends with it off: the single-address
// commands, and a Write that an interrupt request stops between addresses.
#include <gtest/gtest.h>

#include <functional>

#include "core/base/services/interrupt.h"
#include "core/board/board_ports.h"
#include "core/job/alignment.h"
#include "core/job/operations/operations.h"
#include "core/transfer/buffer_memory.h"
#include "core/transfer/media/formats/memory_media.h"
#include "support/board_fixture.h"
#include "support/line_status.h"

namespace rw {
namespace {

class PowerDown : public test::BoardTest {
 protected:
  // The last two accesses are board_off: control latch 0, then power latch 0.
  void expect_ends_off() {
    ASSERT_GE(trace.log.size(), 2u);
    const std::size_t n = trace.log.size();
    EXPECT_EQ(trace.log[n - 2], out_op(kControlLatch, 0));
    EXPECT_EQ(trace.log[n - 1], out_op(kPowerLatch, 0));
  }
};

TEST_F(PowerDown, SingleAddressCommandsLeaveTheBoardOff) {
  for (int row : {3, 7}) {
    SCOPED_TRACE(row);
    use_row(row);
    use_sim();
    cx.job.one_address = 0x10;
    cx.job.d0 = 0x5A;
    cx.job.d1 = 0;
    EXPECT_EQ(cmd_write1(cx), 0);
    expect_ends_off();
    EXPECT_TRUE(fe.has("Write ok \n"));
    trace.clear();
    EXPECT_EQ(cmd_read1(cx), 0);
    expect_ends_off();
    EXPECT_TRUE(fe.has("ad = 10 d = ff5a \n") || fe.has("ad = 10 d = 5a \n"));
  }
}

// Asks to stop once the part has taken a number of programming pulses.
class StopAfterPulses : public InterruptSource {
 public:
  explicit StopAfterPulses(std::function<bool()> when) : when_(std::move(when)) {}
  bool requested() const override { return when_(); }

 private:
  std::function<bool()> when_;
};

TEST_F(PowerDown, InterruptedWriteStopsBetweenAddressesWithTheBoardOff) {
  use_row(7);
  SimBoard& board = use_sim();
  StopAfterPulses stop([&board] { return board.counters().pulses > 200; });
  cx.interrupt = &stop;
  JobParams& j = cx.job;
  j.mem_size = 0x10000;
  ASSERT_EQ(buffer_alloc(cx), 0);
  for (int32_t a = 0; a < 0x8000; ++a) cx.buffer.put(a, a & 0x7F);
  j.read_fmt = 3;  // the buffer
  cx.media.reader = memory_rd;
  j.maxad1b = j.mem_size - 1;
  ASSERT_EQ(set_alignment(cx, "A"), 0);
  j.top_adrs = 0;
  j.total_ad_n = 0x8000;
  j.ofst_wt = 0;

  EXPECT_EQ(cmd_write(cx), -1);
  expect_ends_off();
  EXPECT_EQ(fe.has("All address verify \n"), false) << "no verify pass after the stop";
  EXPECT_EQ(test::line_status(cx), 0);
  const std::vector<uint8_t>& part = board.contents();
  ASSERT_EQ(part.size(), 0x8000u);
  std::size_t done = 0;
  while (done < part.size() && part[done] == (done & 0x7F)) ++done;
  EXPECT_GT(done, 0u);
  EXPECT_LT(done, 0x100u) << "stopped soon after the request, between two addresses";
  for (std::size_t a = done; a < part.size(); ++a) ASSERT_EQ(part[a], 0xFF) << a;
}

}  // namespace
}  // namespace rw

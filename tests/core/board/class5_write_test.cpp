// A flash row (class 5) has no programming routine of its own: chosen after
// another device it programs with the routine installed before it, chosen
// first it is refused without touching the part.
#include <gtest/gtest.h>

#include "core/job/alignment.h"
#include "core/job/operations/operations.h"
#include "core/transfer/buffer_memory.h"
#include "core/transfer/media/media_binding.h"
#include "support/board_fixture.h"

namespace rw {
namespace {

class Class5Write : public test::BoardTest {
 protected:
  // Write of 40h bytes from the buffer, everything pre-answered.
  void write_from_memory() {
    ASSERT_EQ(buffer_alloc(cx), 0);
    for (int a = 0; a < 0x40; ++a) buffer_put(cx, a, a);
    ASSERT_EQ(set_alignment(cx, "A"), 0);
    cx.job.read_fmt = 3;  // Memory
    ASSERT_EQ(bind_read_medium(cx, cx.job.read_fmt), 0);
    cx.job.top_adrs = 0;
    cx.job.total_ad_n = 0x40;
    cx.job.ofst_wt = 0;
    cmd_write(cx);
  }
};

TEST_F(Class5Write, KeepsTheRoutineOfTheDeviceChosenBefore) {
  use_row(3);                                  // 2764: installs the class 2 routine
  cx.device.setup = test::board_test_row(40);  // 28F010, class 5
  SimBoard& board = use_sim();
  write_from_memory();
  EXPECT_FALSE(fe.has("No programming method for this device on this board \n"));
  // The class 2 routine pulses the part; a flash part does not take EPROM
  // pulses, so the write reports its first failed address.
  EXPECT_GT(board.counters().periods, 0u);
  EXPECT_TRUE(fe.has("Can't writed \n"));
}

TEST_F(Class5Write, WithoutAnyRoutineIsRefusedAndNothingIsPulsed) {
  use_row(40);
  ASSERT_EQ(cx.board.algorithm, nullptr);
  SimBoard& board = use_sim();
  write_from_memory();
  EXPECT_TRUE(fe.has("No programming method for this device on this board \n"));
  EXPECT_EQ(board.counters().periods, 0u);
}

}  // namespace
}  // namespace rw

// The simulated timer: periods by the code table, virtual or real time.
#include "platform/sim/sim_timer.h"

#include <gtest/gtest.h>

#include <chrono>

#include "core/board/board_timer.h"

namespace rw {
namespace {

// Bits 4 to 6 of a code choose the decade, from 1 us up to 10 s, and the low digit the factor:
// 0x3A is 1 ms times 2.5, 0x12 is 10 us times 5.
TEST(SimTimer, PeriodLengthsFollowTheCodeTable) {
  struct Case {
    uint8_t code;
    int64_t ns;
  };
  const Case cases[] = {
      {0x12, 50'000},        {0x14, 10'000},         {0x24, 100'000},     {0x3A, 2'500'000},
      {0x42, 50'000'000},    {0x54, 100'000'000},    {0x58, 200'000'000}, {0x5A, 250'000'000},
      {0x64, 1'000'000'000}, {0x7E, 60'000'000'000}, {0x04, 1'000},       {0x06, 1'500},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(timer_period_ns(c.code), c.ns) << std::hex << int{c.code};
    EXPECT_EQ(sim_period_ns(c.code), c.ns);
  }
  EXPECT_EQ(timer_period_ns(0x30), -1) << "mantissa code 0 is the board's";
  EXPECT_EQ(sim_period_ns(0x30), 10'000'000);
}

// write returns the length of the period it starts, or -1 when it starts none. Bit 0 is the start
// bit, so 0x34 only clears it and 0x13 can then start 50 us, which joins the first 1 ms in
// virtual_ns.
TEST(SimTimer, APeriodStartsOnlyWhenTheStartBitGoesFromClearToSet) {
  SimTimer t(false, false);
  EXPECT_EQ(t.write(0x35), 1'000'000) << "from reset the start bit was clear";
  EXPECT_EQ(t.write(0x35), -1);
  EXPECT_EQ(t.write(0x34), -1);
  EXPECT_EQ(t.write(0x13), 50'000);
  EXPECT_EQ(t.virtual_ns(), 1'050'000);
  EXPECT_EQ(t.read(), 1);
}

TEST(SimTimer, RealTimePeriodsTakeTheirLength) {
  SimTimer t(true, false);
  t.write(0x24);
  // Taken before the starting write, so the measured time cannot come out shorter than the period.
  const auto start = std::chrono::steady_clock::now();
  t.write(0x25);  // 100 us
  while (t.read() == 0) {
  }
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::microseconds(100));
}

TEST(SimTimer, ADeadTimerNeverFinishes) {
  SimTimer t(false, true);
  t.write(0x13);
  EXPECT_EQ(t.read(), 0);
}

}  // namespace
}  // namespace rw

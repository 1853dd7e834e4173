// The erase check on the simulated board.
#include <gtest/gtest.h>

#include "core/board/board_ports.h"
#include "core/board/erase.h"
#include "support/board_fixture.h"

namespace rw {
namespace {

class EraseScan : public test::BoardTest {
 protected:
  // Cells seeded as stuck stand for programmed bytes of the part.
  void use_part(int ctg, std::vector<SimStuckCell> programmed) {
    use_row(ctg);
    SimSettings s = no_file();
    s.stuck = std::move(programmed);
    use_sim(std::move(s));
  }
  int reads() const {
    int n = 0;
    for (const PortAccess& a : trace.log) n += !a.out && a.port == kPortA;
    return n;
  }
};

TEST_F(EraseScan, BlankPartIsOk) {
  use_part(3, {});
  EXPECT_EQ(erase_scan(cx, 0, 0x100), 0);
  EXPECT_EQ(reads(), 0x100);
  ASSERT_EQ(fe.msgs.size(), 2u);
  EXPECT_EQ(fe.msgs[0].first, "Erase check ok \n");
  EXPECT_EQ(fe.msgs[0].second, Tone::normal);
  EXPECT_EQ(fe.msgs[1].first.rfind("time", 0), 0u) << "the elapsed time follows";
  EXPECT_EQ(trace.outs_to(kPowerLatch).back(), 0) << "board off";
  EXPECT_EQ(sim->counters().violations(), 0u);
}

TEST_F(EraseScan, WordDeviceIsCheckedByteByByte) {
  use_part(19, {{1, 0x12}});                  // device word 0 holds 12FFh
  trace.sequences_set = Sequences::standard;  // every latch written on each address
  EXPECT_EQ(erase_scan(cx, 0, 4), 0);
  EXPECT_EQ(fe.texts(), (std::vector<std::string>{"Not erased  \n", "ad(1byt ad) = 1 d = 12 ",
                                                  fe.texts().back()}));
  EXPECT_EQ(cx.job.err_count, 1);
  // Device addresses 0, 0, 1, 1 on the low address latch.
  std::vector<uint8_t> latched;
  bool bus = false;
  for (const PortAccess& a : trace.log) {
    if (a.out && a.port == kControlLatch) bus = (a.value & kCtlBus) != 0;
    if (a.out && !bus && a.port == kPortA) latched.push_back(a.value);
  }
  EXPECT_EQ(latched, (std::vector<uint8_t>{0, 0, 0, 1, 1}));  // the first is power-up's address 0
}

TEST_F(EraseScan, StopsAtTheTenthReportWithoutElapsedTime) {
  std::vector<SimStuckCell> programmed;
  for (int32_t a = 0x10; a < 0x20; ++a) programmed.push_back({a, 0x00});
  use_part(3, programmed);
  EXPECT_EQ(erase_scan(cx, 0, 0x100), -1);
  EXPECT_EQ(fe.msgs.size(), 20u);
  EXPECT_EQ(fe.msgs.back().first, "ad(1byt ad) = 19 d = 0 ");
  EXPECT_EQ(reads(), 0x1A);
  const std::vector<uint8_t> power = trace.outs_to(kPowerLatch);
  EXPECT_EQ(power.back(), 0);
}

}  // namespace
}  // namespace rw

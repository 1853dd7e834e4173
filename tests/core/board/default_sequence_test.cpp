// The board's fast sequences, where they leave out what the part does not
// need: address latches written only when they change, EEPROM write cycles
// ended when the part says so. The default keeps the protocol's writes.
#include <gtest/gtest.h>

#include <vector>

#include "core/board/board_ports.h"
#include "core/board/eeprom_write.h"
#include "core/board/port_protocol.h"
#include "core/board/power_sequence.h"
#include "core/board/rom_write.h"
#include "support/board_fixture.h"

namespace rw {
namespace {

using Trace = std::vector<PortAccess>;

class DefaultSequence : public test::BoardTest {
 protected:
  // The accesses of addr_out(address) from a control copy with the bus set.
  Trace address_trace(int32_t address) {
    cx.board.control = 0x80;
    trace.clear();
    addr_set(cx, address);
    addr_out(cx);
    return trace.log;
  }
};

TEST_F(DefaultSequence, AddrOutWritesOnlyTheLatchesThatChange) {
  use_row(8);  // 27512: no strobe or hold bits in the latches
  trace.sequences_set = Sequences::fast;
  ASSERT_EQ(power_up_read(cx), 0);
  const PortAccess d8 = out_op(kControlLatch, 0x00);
  EXPECT_EQ(address_trace(0x000001), (Trace{d8, out_op(kPortA, 0x01)}));
  EXPECT_EQ(address_trace(0x000101), (Trace{d8, out_op(kPortB, 0x01)}));
  EXPECT_EQ(address_trace(0x020101), (Trace{d8, out_op(kPortC, 0x02)}));
  EXPECT_EQ(address_trace(0x020101), (Trace{d8})) << "the bus select is still cleared";
  EXPECT_EQ(address_trace(0x000000),
            (Trace{d8, out_op(kPortA, 0x00), out_op(kPortB, 0x00), out_op(kPortC, 0x00)}));

  // A latch a sequence wrote itself: known when the write reached it, else forgotten.
  cx.board.control = 0x00;
  latch_written(cx.board, 0, 0x77);
  EXPECT_EQ(address_trace(0x000077), (Trace{d8}));
  cx.board.control = 0x80;  // this write went to the PPI
  latch_written(cx.board, 0, 0x77);
  EXPECT_EQ(address_trace(0x000077), (Trace{d8, out_op(kPortA, 0x77)}));

  // Power-down and power-up forget them all.
  board_off(cx);
  EXPECT_EQ(address_trace(0x000077),
            (Trace{d8, out_op(kPortA, 0x77), out_op(kPortB, 0x00), out_op(kPortC, 0x00)}));
  cx.board.latched = {0, 0, 0};  // whatever the program believed before
  trace.clear();
  ASSERT_EQ(power_up_write(cx), 0);
  EXPECT_EQ(trace.outs_to(kPortA), std::vector<uint8_t>{0x00}) << "address 0 written again";
  EXPECT_EQ(trace.outs_to(kPortB), std::vector<uint8_t>{0x00});

  // The protocol, by default and exact: every latch, each followed by the
  // control latch, however often the address repeats.
  const Trace every{d8, out_op(kPortA, 0x00), d8, out_op(kPortB, 0x00),
                    d8, out_op(kPortC, 0x00), d8};
  for (const Sequences s : {Sequences::standard, Sequences::exact}) {
    trace.sequences_set = s;
    EXPECT_EQ(address_trace(0x000000), every);
    EXPECT_EQ(address_trace(0x000000), every);
  }
}

class EepromCycle : public DefaultSequence {
 protected:
  // The device time one page write of 64 bytes i ^ fill from 1000h takes.
  int64_t page_time(uint8_t fill) {
    std::vector<uint8_t> page(64);
    for (int i = 0; i < 64; ++i) page[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i ^ fill);
    int32_t address = 0x1000;
    const int64_t start = sim->device_time_ns();
    result = page_program(cx, address, page.data());
    return sim->device_time_ns() - start;
  }
  int result = 0;
};

TEST_F(EepromCycle, APageWriteGoesOnOnceThePartHasEndedItsWriteCycle) {
  for (const int ctg : {46, 47}) {  // AT29C256, AT28C256
    SCOPED_TRACE(ctg);
    use_row(ctg);
    cx.device.setup.pulse_code = 0x44;  // 10 ms: the longest write cycle
    use_sim();
    ASSERT_EQ(power_up_write(cx), 0);
    trace.sequences_set = Sequences::standard;
    const int64_t fixed = page_time(0x00);
    ASSERT_EQ(result, 0);
    trace.sequences_set = Sequences::fast;
    const int64_t polled = page_time(0xC5);
    EXPECT_EQ(result, 0);
    // The part's own cycle (5 ms) instead of the longest one (10 ms).
    EXPECT_LT(polled, fixed - 4'500'000);
    EXPECT_GT(polled, fixed - 5'500'000);
    // Written by the time page_program returned.
    for (int i = 0; i < 64; ++i) {
      EXPECT_EQ(sim->contents()[static_cast<std::size_t>(0x1000 + i)], i ^ 0xC5) << i;
    }
    EXPECT_EQ(sim->counters().violations(), 0u) << test::broken_rules(sim->counters());
    EXPECT_TRUE(fe.msgs.empty());
  }
}

TEST_F(EepromCycle, ACycleThatDoesNotEndInTimeFailsThePage) {
  use_row(47);
  cx.device.setup.pulse_code = 0x44;
  SimSettings s = no_file();
  s.stuck = {{0x103F, 0x00}};  // DQ7 of the polled byte never turns to 1
  use_sim(std::move(s));
  trace.sequences_set = Sequences::fast;
  ASSERT_EQ(power_up_write(cx), 0);
  const int64_t time = page_time(0xC0);  // byte 3Fh: FFh
  EXPECT_EQ(result, -1);
  EXPECT_GE(time, 10'000'000) << "the whole bound";
  EXPECT_LT(time, 12'500'000);
  EXPECT_EQ(fe.texts(), (std::vector<std::string>{"Can't writed \n", "ad = 103f d0 = 0  d1 = ff \n",
                                                  "        dr0 = ff dr1 = ff \n"}));
  EXPECT_EQ(sim->counters().violations(), 0u) << test::broken_rules(sim->counters());
}

TEST_F(EepromCycle, AByteWriteReadsBackOnceTheCycleHasEnded) {
  struct Case {
    bool stuck;
    int result;
  };
  for (const Case c : {Case{false, 0}, Case{true, -1}}) {
    SCOPED_TRACE(c.stuck);
    use_row(47);
    SimSettings s = no_file();
    if (c.stuck) s.stuck = {{0x2345, 0x11}};
    use_sim(std::move(s));
    trace.sequences_set = Sequences::fast;
    ASSERT_EQ(power_up_write(cx), 0);
    fe.msgs.clear();
    cx.job.one_address = 0x2345;
    cx.job.d0 = 0x99;
    cx.device.setup.retry = 1;
    cx.device.setup.mul = 0;
    const int64_t start = sim->device_time_ns();
    EXPECT_EQ(rom_write1(cx), c.result);
    const int64_t time = sim->device_time_ns() - start;
    // The wait before the command bytes (10 ms here) stays; the one after
    // the byte ends with the part's cycle, or at the same bound.
    EXPECT_LT(time, c.stuck ? 21'000'000 : 16'000'000);
    EXPECT_GT(time, c.stuck ? 20'000'000 : 15'000'000);
    EXPECT_EQ(fe.texts().size(), c.stuck ? 3u : 0u);
    EXPECT_EQ(sim->counters().violations(), 0u) << test::broken_rules(sim->counters());
  }
}

}  // namespace
}  // namespace rw

// Each programming routine against its sequence written in the board's step
// notation, expanded here into port accesses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/board/board_ports.h"
#include "core/board/board_timer.h"
#include "core/board/eeprom_write.h"
#include "core/board/port_protocol.h"
#include "core/board/routines/pulse_algorithms.h"
#include "support/board_fixture.h"
#include "support/step_expander.h"

namespace rw {
namespace {

using test::Expander;
using test::Trace;

// The protocol sequences, write for write: the same by default and in the
// exact setting.
class ClassRoutine : public test::BoardTest, public ::testing::WithParamInterface<Sequences> {
 protected:
  ClassRoutine() { trace.sequences_set = GetParam(); }
};

TEST_P(ClassRoutine, EachRoutineFollowsItsSteps) {
  for (const test::RoutineCase& c : test::kRoutineCases) {
    for (const int16_t n : {int16_t{1}, int16_t{3}}) {
      use_row(c.ctg);
      EXPECT_EQ(pulse_algorithm_for(cx.device.setup.alg), c.routine);
      addr_set(cx, 0x1234);
      cx.board.control = 0xB0;  // whatever the step before left
      cx.board.power = 0x26;
      timer_code_set(cx, 0x24);
      cx.job.d0 = 0x5A;
      cx.job.d1 = 0xC3;
      const Trace want = Expander(cx, n).expand(c.steps);
      trace.clear();
      int16_t b0 = 0;
      int16_t b1 = 0;
      EXPECT_EQ(c.routine(cx, b0, b1, n), 0);
      EXPECT_EQ(trace.log, want) << "row " << c.ctg << " n " << n << "\n" << trace.dump();
    }
  }
}

TEST_P(ClassRoutine, EepromRoutineUnlocksWritesWaitsAndReads) {
  use_row(47);
  EXPECT_EQ(pulse_algorithm_for(ProgClass::at29_page), pulse_eeprom);
  EXPECT_EQ(pulse_algorithm_for(ProgClass::at28_page), pulse_eeprom);
  EXPECT_EQ(pulse_algorithm_for(ProgClass::flash), nullptr);
  addr_set(cx, 0x1234);  // 12h: A14 clear, so A15 clear; strobe 40h set
  cx.board.control = 0;
  cx.job.d0 = 0x5A;
  cx.job.d1 = 0xFF;
  const Trace want = Expander(cx, 1).expand(
      "A=55D500 WAIT30 BW=AA A=AA6A00 BW=55 A=55D500 BW=A0 A=345200 BWD WAIT30 "
      "+BUS D8 MODE9A D8 +CE +OE D8 READ -CE -OE D8");
  int16_t b0 = 0;
  int16_t b1 = 0;
  EXPECT_EQ(pulse_eeprom(cx, b0, b1, 7), 0);
  EXPECT_EQ(trace.log, want) << trace.dump();
}

TEST_P(ClassRoutine, EepromByteCycleIsWriteEnableControlled) {
  use_row(46);  // WE on A15
  cx.board.control = 0;
  eep_byte_cycle(cx, 0x2AAA, 0x55);
  cx.board.control = 0;  // the expansion starts from the state before
  Trace want = Expander(cx, 1).expand("A=AAAA00 +BUS D8 MODE88 D8");
  want.push_back(out_op(kPortA, 0x55));
  // +CE D8; -BUS D8; STB low; 10 us; STB high; D8; -CE D8; +BUS D8 MODE 9Ah D8.
  const Trace tail{
      out_op(kControlLatch, 0x90), out_op(kControlLatch, 0x10), out_op(kPortB, 0x2A),
      out_op(kTimerPort, 0x14),    out_op(kTimerPort, 0x15),    in_op(kTimerPort, 0xFF),
      in_op(kTimerPort, 0xFF),     in_op(kTimerPort, 0xFF),     in_op(kTimerPort, 0xFF),
      in_op(kTimerPort, 0xFF),     out_op(kPortB, 0xAA),        out_op(kControlLatch, 0x10),
      out_op(kControlLatch, 0x00), out_op(kControlLatch, 0x80), out_op(kPpiControl, 0x9A),
      out_op(kControlLatch, 0x80)};
  want.insert(want.end(), tail.begin(), tail.end());
  EXPECT_EQ(trace.log, want) << trace.dump();
}

INSTANTIATE_TEST_SUITE_P(DefaultAndExact, ClassRoutine,
                         ::testing::Values(Sequences::standard, Sequences::exact),
                         [](const ::testing::TestParamInfo<Sequences>& i) {
                           return i.param == Sequences::exact ? "exact" : "standard";
                         });

}  // namespace
}  // namespace rw

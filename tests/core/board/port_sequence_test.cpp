// The port sequences of the board, write for write.
#include <gtest/gtest.h>

#include <vector>

#include "core/board/board_dac.h"
#include "core/board/board_ports.h"
#include "core/board/board_timer.h"
#include "core/board/eeprom_write.h"
#include "core/board/erase.h"
#include "core/board/port_protocol.h"
#include "core/board/power_sequence.h"
#include "core/board/routines/pulse_algorithms.h"
#include "support/board_fixture.h"

namespace rw {
namespace {

using Trace = std::vector<PortAccess>;
using test::kTestReadVcc;

// Builds expected sequences in place: each helper below returns a partial trace, and a test joins
// them in the order the ports must see them, because the traces are compared as whole vectors.
void append(Trace& t, const Trace& more) { t.insert(t.end(), more.begin(), more.end()); }

// One period already done: the start write, four discarded reads, one poll.
Trace period_start(uint8_t code) {
  // Bit 0 starts the period, so code 34h goes out as 35h. The reads are expected to give FFh,
  // which has the done bit set, so the first poll already ends the wait. A test that changes
  // idle_in has to list its own reads, as ReadOneLocation does.
  Trace t{out_op(kTimerPort, static_cast<uint8_t>(code | 1))};
  for (int i = 0; i < 5; ++i) t.push_back(in_op(kTimerPort, 0xFF));
  return t;
}

// dac_write from a control copy and power copy: setup, 12 bits, strobe.
Trace dac_word(uint8_t control, uint8_t power, int channel, int value) {
  // Bit 7 is added only in the value sent to the latch; the caller's control copy stays as it was.
  Trace t{out_op(kControlLatch, static_cast<uint8_t>(control | 0x80)), out_op(kPpiControl, 0x88),
          out_op(kPowerLatch, power)};
  for (int i = 0; i < 12; ++i) {
    // Bits 0-3 of the word are the channel, lowest bit first; bits 4-11 are the value, highest
    // first, since 11 - i runs from 7 down to 0. Channel 3 with value 9Ch gives 1100 and then
    // 10011100.
    const bool bit = i < 4 ? ((channel >> i) & 1) : ((value >> (11 - i)) & 1);
    // Three writes per bit: all low, the data on 04h, then 08h raised while the data is held.
    t.push_back(out_op(kPortC, 0x00));
    t.push_back(out_op(kPortC, bit ? 0x04 : 0x00));
    t.push_back(out_op(kPortC, bit ? 0x0C : 0x08));
  }
  t.push_back(out_op(kPortC, 0x00));
  // Bit 7 of the power latch goes up and down again around unchanged supply bits, e.g. 29h, A9h,
  // 29h, so loading a DAC doesn't switch the socket.
  t.push_back(out_op(kPowerLatch, static_cast<uint8_t>(power | 0x80)));
  t.push_back(out_op(kPowerLatch, power));
  return t;
}

// A full wait first loads the code with bit 0 clear and then starts it: 5Ah, 5Bh, five reads.
Trace timer_wait_trace(uint8_t code) {
  Trace t{out_op(kTimerPort, code)};
  append(t, period_start(code));
  return t;
}

// The protocol sequences, write for write: the same by default and in the
// exact setting.
class PortSequence : public test::BoardTest, public ::testing::WithParamInterface<Sequences> {
 protected:
  // GoogleTest builds a new fixture for each test, so the setting is in place before the body
  // makes its first port access.
  PortSequence() { trace.sequences_set = GetParam(); }
};

TEST_P(PortSequence, DacWordShiftsChannelLsbFirstThenValueMsbFirst) {
  use_row(3);
  // Nonzero copies show that dac_write merges its bits into the current latch values: 10h goes out
  // as 90h, and 29h survives the strobe.
  cx.board.control = 0x10;
  cx.board.power = 0x29;
  dac_write(cx, 3, 0x9C);

  Trace want{out_op(kControlLatch, 0x90), out_op(kPpiControl, 0x88), out_op(kPowerLatch, 0x29)};
  // The bits are spelled out here rather than taken from dac_word, so this test pins the shift
  // order that the other tests rely on through that helper.
  const int bits[12] = {1, 1, 0, 0, /* 9Ch: */ 1, 0, 0, 1, 1, 1, 0, 0};
  for (int bit : bits) {
    want.push_back(out_op(kPortC, 0x00));
    want.push_back(out_op(kPortC, bit ? 0x04 : 0x00));
    want.push_back(out_op(kPortC, bit ? 0x0C : 0x08));
  }
  want.push_back(out_op(kPortC, 0x00));
  want.push_back(out_op(kPowerLatch, 0xA9));
  want.push_back(out_op(kPowerLatch, 0x29));
  EXPECT_EQ(trace.log, want) << trace.dump();
  // Twelve bits of three writes each, plus the closing 00h.
  EXPECT_EQ(trace.outs_to(kPortC).size(), 37u);
  EXPECT_EQ(cx.board.control, 0x10) << "the control copy keeps bit 7 clear";
}

struct PowerCase {
  int ctg;
  uint8_t write_latch;
  uint8_t read_latch;
};

TEST_P(PortSequence, PowerLatchAfterEachPowerUp) {
  // The two rows differ only for writing: 29h has bit 08h where 31h has bit 10h. For reading, both
  // bits are off and the latch is 21h in both rows.
  for (const PowerCase c : {PowerCase{3, 0x29, 0x21}, PowerCase{8, 0x31, 0x21}}) {
    use_row(c.ctg);
    trace.clear();
    ASSERT_EQ(power_up_write(cx), 0);
    EXPECT_EQ(trace.outs_to(kPowerLatch).back(), c.write_latch) << "row " << c.ctg;
    // Power-up for writing leaves the pulse code current, while power-up for reading leaves the
    // read access code 12h.
    EXPECT_EQ(cx.board.timer_code, cx.device.setup.pulse_code);
    board_off(cx);
    trace.clear();
    ASSERT_EQ(power_up_read(cx), 0);
    EXPECT_EQ(trace.outs_to(kPowerLatch).back(), c.read_latch) << "row " << c.ctg;
    EXPECT_EQ(cx.board.timer_code, 0x12);
    EXPECT_EQ(cx.board.control & (kCtlCe | kCtlOe), 0);
  }
}

TEST_P(PortSequence, PowerUpSequencesWriteForWrite) {
  use_row(3);  // 2764: sock_sw 09h, PGM 40h and hold 80h in byte 1
  // Address 0 still puts C0h on the middle latch: the PGM bit 40h and the hold bit 80h are idle
  // high there.
  const Trace address0{out_op(kControlLatch, 0x00), out_op(kPortA, 0x00),
                       out_op(kControlLatch, 0x00), out_op(kPortB, 0xC0),
                       out_op(kControlLatch, 0x00), out_op(kPortC, 0x00),
                       out_op(kControlLatch, 0x00)};

  // The order matters here: the three DAC words go out with the power latch at 0, a wait follows,
  // the address is driven, and only then does 29h switch the socket, followed by a second wait.
  ASSERT_EQ(power_up_write(cx), 0);
  Trace want{out_op(kControlLatch, 0x00)};
  append(want, dac_word(0, 0, 3, cx.device.setup.vcc_code));
  append(want, dac_word(0, 0, 4, cx.device.setup.vpp_code));
  append(want, dac_word(0, 0, 5, cx.device.setup.vpp_code));
  append(want, timer_wait_trace(0x5A));
  append(want,
         {out_op(kControlLatch, 0x00), out_op(kPpiControl, 0x80), out_op(kControlLatch, 0x00)});
  append(want, address0);
  want.push_back(out_op(kPowerLatch, 0x29));
  want.push_back(out_op(kTimerPort, 0x58));
  append(want, period_start(0x58));
  EXPECT_EQ(trace.log, want) << trace.dump();

  board_off(cx);
  trace.clear();
  ASSERT_EQ(power_up_read(cx), 0);
  want = {out_op(kControlLatch, 0x00)};
  append(want, dac_word(0, 0, 3, kTestReadVcc));
  append(want, dac_word(0, 0, 4, cx.device.setup.vpp_code));
  append(want, dac_word(0, 0, 5, cx.device.setup.vpp_code));
  // Unlike the write sequence, bit 20h is already on during the first wait; bit 01h joins it only
  // after the address is out.
  want.push_back(out_op(kPowerLatch, 0x20));
  append(want, timer_wait_trace(0x5A));
  append(want,
         {out_op(kControlLatch, 0x00), out_op(kPpiControl, 0x80), out_op(kControlLatch, 0x00)});
  append(want, address0);
  want.push_back(out_op(kPowerLatch, 0x21));
  want.push_back(out_op(kTimerPort, 0x54));
  append(want, period_start(0x54));
  EXPECT_EQ(trace.log, want) << trace.dump();
}

TEST_P(PortSequence, ReadOneLocation) {
  use_row(3);
  timer_code_set(cx, 0x12);
  cx.board.control = 0;
  int16_t lo = 0;
  int16_t hi = 0;
  // A5h differs from the usual idle FFh, so finding it in lo shows that the value came from a port
  // read.
  trace.idle_in = 0xA5;  // the done bit is set
  ASSERT_EQ(rom_read1(cx, lo, hi), 0);
  Trace want{out_op(kTimerPort, 0x12), out_op(kControlLatch, 0x80), out_op(kPpiControl, 0x9A),
             out_op(kControlLatch, 0x80), out_op(kControlLatch, 0xB0)};
  // The access time starts after bits 30h go up, and the data ports are read only once that period
  // is done. Then the bits drop again.
  want.push_back(out_op(kTimerPort, 0x12));
  want.push_back(out_op(kTimerPort, 0x13));
  for (int i = 0; i < 5; ++i) want.push_back(in_op(kTimerPort, 0xA5));
  append(want, {in_op(kPortA, 0xA5), in_op(kPortB, 0xA5), out_op(kControlLatch, 0x80)});
  EXPECT_EQ(trace.log, want) << trace.dump();
  EXPECT_EQ(lo, 0xA5);
  EXPECT_EQ(cx.board.control, 0x80) << "bit 7 stays set";
}

TEST_P(PortSequence, ReadingModeLoadsTheReadingVccOnChannel3) {
  use_row(3);
  SimBoard& board = use_sim();
  ASSERT_EQ(power_up_write(cx), 0);
  // Here the codes are those the simulated board has decoded from the shifted bits, not the raw
  // port writes.
  EXPECT_EQ(board.dac_code(3), cx.device.setup.vcc_code);
  EXPECT_EQ(board.dac_code(4), cx.device.setup.vpp_code);
  board_off(cx);
  ASSERT_EQ(power_up_read(cx), 0);
  EXPECT_EQ(board.dac_code(3), kTestReadVcc);
  EXPECT_EQ(board.dac_code(4), cx.device.setup.vpp_code);
  EXPECT_EQ(board.dac_code(5), cx.device.setup.vpp_code);
}

TEST_P(PortSequence, Class7UnlockAddressesCopyA14IntoA15) {
  use_row(47);
  addr_set(cx, 0x5555);
  // Middle byte 55h has A14 (40h) set, which is copied to 80h: D5h. For 2AAAh the byte is 2Ah with
  // A14 clear, so 80h stays clear, but 40h is still set: 6Ah. On this row 40h is the strobe, idle
  // high, and not the address bit.
  EXPECT_EQ(cx.board.addr[1], 0xD5);
  addr_out(cx);
  const Trace want{out_op(kControlLatch, 0x00), out_op(kPortA, 0x55),
                   out_op(kControlLatch, 0x00), out_op(kPortB, 0xD5),
                   out_op(kControlLatch, 0x00), out_op(kPortC, 0x00),
                   out_op(kControlLatch, 0x00)};
  EXPECT_EQ(trace.log, want) << trace.dump();
  addr_set(cx, 0x2AAA);
  EXPECT_EQ(cx.board.addr[1], 0x6A);
}

TEST_P(PortSequence, HoldBitIsSetOnEveryAddress) {
  use_row(16);  // hold bit 08h in byte 2
  // The results are 08h, 09h and 0Fh. Even 7FFFFh uses only the low three bits of byte 2, so the
  // hold bit never collides with an address bit.
  for (int32_t a : {0, 0x12345, 0x7FFFF}) {
    addr_set(cx, a);
    EXPECT_EQ(cx.board.addr[2], ((a >> 16) & 0xFF) | 0x08);
  }
}

TEST_P(PortSequence, TimerRunNStartsOneThenTwoArmedPeriods) {
  // Setting the code touches no port: the first access in the trace is already the start write
  // 35h.
  timer_code_set(cx, 0x34);
  timer_run_n(cx, 3);
  Trace want = period_start(0x34);
  for (int i = 0; i < 2; ++i) {
    want.push_back(out_op(kTimerPort, 0x34));
    want.push_back(out_op(kTimerPort, 0x34));
    append(want, period_start(0x34));
  }
  EXPECT_EQ(trace.log, want) << trace.dump();
}

TEST_P(PortSequence, Class2PulseOnTheAddressLatchStrobe) {
  use_row(3);
  addr_set(cx, 0x123);  // byte 1 = 01h | PGM 40h | hold 80h
  cx.board.control = 0;
  timer_code_set(cx, 0x34);
  cx.job.d0 = 0x5A;
  cx.job.d1 = 0xFF;
  int16_t b0 = 0;
  int16_t b1 = 0;
  ASSERT_EQ(pulse_class2(cx, b0, b1, 1), 0);

  // The data is put out with bit 80h of the control latch set; that bit is cleared before port B
  // takes the address byte again, with PGM low (C1h becomes 81h).
  Trace want{out_op(kTimerPort, 0x34), out_op(kControlLatch, 0x10), out_op(kControlLatch, 0x10),
             out_op(kControlLatch, 0x90), out_op(kPpiControl, 0x88), out_op(kControlLatch, 0x90),
             // data_out
             out_op(kControlLatch, 0x90), out_op(kPpiControl, 0x88), out_op(kControlLatch, 0x90),
             out_op(kPortA, 0x5A), out_op(kControlLatch, 0x90), out_op(kPortB, 0xFF),
             out_op(kControlLatch, 0x90), out_op(kControlLatch, 0x90), out_op(kControlLatch, 0x10),
             out_op(kPortB, 0x81)};  // strobe low
  // Nothing but this period lies between strobe low and strobe high, so the timer alone sets the
  // pulse width.
  append(want, period_start(0x34));
  append(want, {out_op(kPortB, 0xC1),  // strobe high
                out_op(kControlLatch, 0x10), out_op(kControlLatch, 0x90), out_op(kPpiControl, 0x9A),
                out_op(kControlLatch, 0x90), out_op(kControlLatch, 0xB0), in_op(kPortA, 0xFF),
                in_op(kPortB, 0xFF), out_op(kControlLatch, 0x90)});
  // The read back gives FFh, not the 5Ah written, and the call still returned 0: a data mismatch
  // is not reported through the return value.
  EXPECT_EQ(trace.log, want) << trace.dump();
  EXPECT_EQ(cx.board.addr[1], 0xC1) << "the copy ends with the strobe bit set";
}

TEST_P(PortSequence, PageWriteReadsMergesAndRewritesTheWholePage) {
  use_row(47);
  SimBoard& board = use_sim();
  ASSERT_EQ(power_up_write(cx), 0);
  // Fill page 1200h with 00h..3Fh, then write 12 units from 1234h.
  std::vector<int16_t> fill(64);
  for (int i = 0; i < 64; ++i) fill[static_cast<std::size_t>(i)] = static_cast<int16_t>(i);
  cx.job.one_address = 0x1200;
  ASSERT_EQ(page_write(cx, cx.job.one_address, fill.data(), 64), 0);
  // page_write advances the address it is given. Here it moves by 64 to 1240h; the second call
  // starts at offset 34h and its 12 units end exactly at the same page boundary.
  ASSERT_EQ(cx.job.one_address, 0x1240);

  std::vector<int16_t> units(12);
  for (int i = 0; i < 12; ++i) units[static_cast<std::size_t>(i)] = static_cast<int16_t>(0xA0 + i);
  units[3] = -1;  // a hole keeps the byte
  cx.job.one_address = 0x1234;
  trace.clear();
  ASSERT_EQ(page_write(cx, cx.job.one_address, units.data(), 12), 0);
  EXPECT_EQ(cx.job.one_address, 0x1240);

  // The page is read at 1200h-123Fh: the low address latch alone steps.
  std::vector<uint8_t> low_latch;
  for (std::size_t i = 0; i + 1 < trace.log.size(); ++i) {
    const PortAccess& a = trace.log[i];
    // A port A write is an address byte when the control write just before it has kCtlBus clear,
    // and a data byte when it is set; the loop further down uses the opposite case.
    if (a.out && a.port == kPortA && i > 0 && trace.log[i - 1].port == kControlLatch &&
        !(trace.log[i - 1].value & kCtlBus)) {
      low_latch.push_back(a.value);
    }
  }
  ASSERT_GE(low_latch.size(), 64u);
  // Entry 0 precedes the page read, hence the index i + 1.
  for (int i = 0; i < 64; ++i) EXPECT_EQ(low_latch[static_cast<std::size_t>(i + 1)], i) << i;

  // Three unlock bytes and all 64 bytes of the page are written.
  std::vector<uint8_t> data;
  for (std::size_t i = 1; i < trace.log.size(); ++i) {
    if (trace.log[i].out && trace.log[i].port == kPortA && trace.log[i - 1].port == kControlLatch &&
        (trace.log[i - 1].value & kCtlBus)) {
      data.push_back(trace.log[i].value);
    }
  }
  ASSERT_EQ(data.size(), 67u);
  EXPECT_EQ(data[0], 0xAA);
  EXPECT_EQ(data[1], 0x55);
  EXPECT_EQ(data[2], 0xA0);
  for (int i = 0; i < 64; ++i) {
    int want = i;
    // Offset 36h, for example, gets A2h, while 37h is the hole and keeps its 37h from the fill.
    if (i >= 0x34 && i != 0x37) want = 0xA0 + (i - 0x34);
    EXPECT_EQ(data[static_cast<std::size_t>(3 + i)], want) << "page byte " << i;
    EXPECT_EQ(board.contents()[static_cast<std::size_t>(0x1200 + i)], want) << "cell " << i;
  }
  // The page write leaves its own timer code behind, so whatever is timed next has to set its code
  // first.
  EXPECT_EQ(cx.board.timer_code, 0x30);
  EXPECT_EQ(board.counters().violations(), 0u);
}

TEST_P(PortSequence, ChipEraseSendsTheSixCycles) {
  use_row(47);
  cx.device.setup.pulse_code = 0x34;
  chip_erase(cx);
  // Command addresses (A0-A7 and A8-A15 latches) and bytes of the cycles.
  std::vector<std::pair<int, int>> cycles;
  uint8_t lo = 0;
  uint8_t hi = 0;
  bool bus = false;
  // Replays the latches to rebuild each command: address bytes are remembered while the bus bit is
  // clear, and a data byte on port A completes a pair. Port B values with 40h clear are the strobe
  // going low; taking them as addresses would turn D5h into 95h.
  for (const PortAccess& a : trace.log) {
    if (!a.out) continue;
    if (a.port == kControlLatch) bus = (a.value & kCtlBus) != 0;
    if (!bus && a.port == kPortA) lo = a.value;
    if (!bus && a.port == kPortB && (a.value & 0x40)) hi = a.value;  // strobe high: address
    if (bus && a.port == kPortA) cycles.emplace_back((hi << 8) | lo, a.value);
  }
  // Addresses appear as latched: 5555h as D555h with A14 copied up, and 2AAAh as 6AAAh with the
  // strobe bit high.
  const std::vector<std::pair<int, int>> want{{0xD555, 0xAA}, {0x6AAA, 0x55}, {0xD555, 0x80},
                                              {0xD555, 0xAA}, {0x6AAA, 0x55}, {0xD555, 0x10}};
  EXPECT_EQ(cycles, want);
  // Two 1 s waits before, one after; two periods of the pulse code; board off.
  EXPECT_EQ(
      trace.outs_to(kTimerPort),
      (std::vector<uint8_t>{0x64, 0x65, 0x64, 0x65, 0x14, 0x15, 0x14, 0x15, 0x14, 0x15, 0x14, 0x15,
                            0x14, 0x15, 0x14, 0x15, 0x64, 0x65, 0x34, 0x35, 0x34, 0x34, 0x35}));
  // Control and power go to 0 first; the three writes that set up the ports again come only once
  // the supplies are off.
  const Trace tail(trace.log.end() - 5, trace.log.end());
  EXPECT_EQ(tail, (Trace{out_op(kControlLatch, 0x00), out_op(kPowerLatch, 0x00),
                         out_op(kControlLatch, 0x80), out_op(kPpiControl, 0x9A),
                         out_op(kControlLatch, 0x80)}));
  EXPECT_TRUE(fe.has("Erase AT28C256 \n"));
}

INSTANTIATE_TEST_SUITE_P(DefaultAndExact, PortSequence,
                         ::testing::Values(Sequences::standard, Sequences::exact),
                         [](const ::testing::TestParamInfo<Sequences>& i) {
                           // Every value other than exact is named "standard", so adding another
                           // setting to the list needs a name of its own here: GoogleTest rejects
                           // duplicate test names.
                           return i.param == Sequences::exact ? "exact" : "standard";
                         });

}  // namespace
}  // namespace rw

#include "core/board/eeprom_write.h"

#include <array>

#include "core/base/services/board_port.h"
#include "core/board/board_timer.h"
#include "core/board/class_traits.h"
#include "core/board/port_protocol.h"
#include "core/board/power_sequence.h"
#include "core/board/rom_write.h"
#include "core/board/routines/bus_steps.h"

namespace rw {

using namespace steps;

namespace {

constexpr int32_t kUnlock1 = 0x5555;
constexpr int32_t kUnlock2 = 0x2AAA;

// CE-controlled write: the strobe (WE) is low for the whole time CE is active.
void bus_write(Context& cx, uint8_t lo, uint8_t hi) {
  Strobe stb(cx);
  clear(cx, kCtlOe | kCtlCe);
  d8(cx);
  clear(cx, kCtlBus);
  d8(cx);
  stb.low();
  set(cx, kCtlBus);
  d8(cx);
  mode(cx, kPpiDriveData);
  d8(cx);
  cx.port->out(kPortA, lo);
  cx.port->out(kPortB, hi);
  d8(cx);
  set(cx, kCtlCe);
  d8(cx, 2);
  clear(cx, kCtlBus);
  d8(cx);
  clear(cx, kCtlCe);
  d8(cx);
  stb.high();
  set(cx, kCtlBus);
  d8(cx);
  mode(cx, kPpiReadData);
  d8(cx);
}

void command(Context& cx, int32_t address, uint8_t c) {
  addr_set(cx, address);
  addr_out(cx);
  bus_write(cx, c, c);
}

// One read cycle of the location on the latches (CE and OE active, D0-D7
// read, both inactive again), as a status poll during the write cycle: the
// part starts a read on each CE/OE edge, which is what moves its toggle bit.
uint8_t status_read(Context& cx) {
  set(cx, kCtlCe | kCtlOe);
  d8(cx);
  const uint8_t s = cx.port->in(kPortA);
  clear(cx, kCtlCe | kCtlOe);
  d8(cx);
  return s;
}

}  // namespace

int await_write_cycle(Context& cx, uint8_t bound, uint8_t last, uint8_t& status) {
  // The write cycle begins once no byte has come for the byte-load time (at
  // most 150 us by the data sheets); a read before would see the old byte.
  if (timer_wait(cx, kTimerByteLoad) != 0) return -1;
  const bool toggles = class_traits(cx.device.setup.alg).toggle_bit;
  TimerPeriod limit(cx, bound);
  for (;;) {
    // Two reads in a row: DQ7 gives the true data, and DQ6 stands still,
    // once the cycle has ended.
    const uint8_t first = status_read(cx);
    status = status_read(cx);
    const bool dq7_true = ((first ^ last) & 0x80) == 0 && ((status ^ last) & 0x80) == 0;
    const bool dq6_still = !toggles || ((first ^ status) & 0x40) == 0;
    if (dq7_true && dq6_still) return 0;
    const int timer = limit.poll();
    if (timer != 0) return timer;
  }
}

int pulse_eeprom(Context& cx, int16_t& b0, int16_t& b1, int16_t) {
  const std::array<uint8_t, 4> target = cx.board.addr;
  addr_set(cx, kUnlock1);
  addr_out(cx);
  timer_wait(cx, kTimerEepWait);
  bus_write(cx, 0xAA, 0xAA);
  command(cx, kUnlock2, 0x55);
  command(cx, kUnlock1, 0xA0);
  for (std::size_t i = 0; i < 3; ++i) cx.board.addr[i] = target[i];
  addr_out(cx);
  bus_write(cx, low_byte(cx.job.d0), low_byte(cx.job.d1));
  if (!fast_sequences(cx)) {
    timer_wait(cx, kTimerEepWait);
  } else {
    // A cycle that does not end in time leaves the read-back below wrong,
    // which rom_write1 reports.
    uint8_t status = 0;
    await_write_cycle(cx, kTimerEepWait, low_byte(cx.job.d0), status);
  }
  set(cx, kCtlBus);
  d8(cx);
  mode(cx, kPpiReadData);
  d8(cx);
  set(cx, kCtlCe | kCtlOe);
  d8(cx);
  read(cx, b0, b1);
  clear(cx, kCtlCe | kCtlOe);
  d8(cx);
  return cx.board.timer_failed ? -1 : 0;
}

int eep_byte_cycle(Context& cx, int32_t address, uint8_t byte) {
  addr_set(cx, address);
  Strobe stb(cx);
  addr_out(cx);
  set(cx, kCtlBus);
  d8(cx);
  mode(cx, kPpiDriveData);
  d8(cx);
  cx.port->out(kPortA, byte);
  set(cx, kCtlCe);
  d8(cx);
  clear(cx, kCtlBus);
  d8(cx);
  stb.low();
  const int timer = timer_wait(cx, kTimerWePulse);
  stb.high();
  d8(cx);
  clear(cx, kCtlCe);
  d8(cx);
  set(cx, kCtlBus);
  d8(cx);
  mode(cx, kPpiReadData);
  d8(cx);
  return timer;
}

int page_write(Context& cx, int32_t& one_address, const int16_t* units, int count) {
  addr_set(cx, one_address);
  addr_out(cx);

  std::array<uint8_t, 64> page{};
  const uint8_t base = static_cast<uint8_t>(cx.board.addr[0] & 0xC0);
  for (int i = 0; i < 64; ++i) {
    clear(cx, kCtlBus);
    d8(cx);
    cx.port->out(kPortA, static_cast<uint8_t>(base + i));
    latch_written(cx.board, 0, static_cast<uint8_t>(base + i));
    int16_t lo = 0;
    int16_t hi = 0;
    rom_read1(cx, lo, hi);
    page[static_cast<std::size_t>(i)] = low_byte(lo);
  }

  int position = one_address & 0x3F;
  for (int i = 0; i < count && position < 64; ++i, ++position) {
    if (units[i] >= 0) page[static_cast<std::size_t>(position)] = low_byte(units[i]);
  }
  return page_program(cx, one_address, page.data());
}

int page_program(Context& cx, int32_t& one_address, const uint8_t* page) {
  timer_code_set(cx, low_byte(cx.device.setup.pulse_code));
  one_address &= ~0x3F;

  eep_byte_cycle(cx, kUnlock1, 0xAA);
  eep_byte_cycle(cx, kUnlock2, 0x55);
  eep_byte_cycle(cx, kUnlock1, 0xA0);
  for (int i = 0; i < 64; ++i) {
    eep_byte_cycle(cx, one_address, page[i]);
    ++one_address;
  }
  bool ended = true;
  uint8_t status = 0;
  if (!fast_sequences(cx)) {
    arm(cx);
    timer_run_n(cx, 1);  // the longest write cycle
  } else {
    ended = await_write_cycle(cx, low_byte(cx.device.setup.pulse_code), page[63], status) != 1;
  }
  set(cx, kCtlBus);
  d8(cx);
  mode(cx, kPpiReadData);
  d8(cx);
  timer_code_set(cx, kTimerEepWait);
  if (cx.board.timer_failed) return -1;
  if (ended) return 0;
  // The part did not end its write cycle within the longest one allowed.
  report_not_written(cx, one_address - 1, status, 0xFF, page[63], 0xFF);
  return -1;
}

}  // namespace rw

/*
 * Checks a window of the part for FFh one byte at a time, and erases an EEPROM by sending it a
 * sequence of six command writes. Both reach the part through the Context, but erase_scan powers
 * the board up itself while chip_erase expects to find it in programming mode. Once the board is
 * powered, each way out goes through board_off.
 */
#include "core/board/erase.h"

#include "core/base/services/board_port.h"
#include "core/base/services/front_end.h"
#include "core/base/services/interrupt.h"
#include "core/base/services/message.h"
#include "core/base/services/stopwatch.h"
#include "core/base/state/context.h"
#include "core/base/text/strf.h"
#include "core/board/board_ports.h"
#include "core/board/board_timer.h"
#include "core/board/class_traits.h"
#include "core/board/eeprom_write.h"
#include "core/board/port_protocol.h"
#include "core/board/power_sequence.h"

namespace rw {

namespace {}  // namespace

int erase_scan(Context& cx, int32_t start, int32_t end) {
  if (power_up_read(cx) != 0) return -1;
  time_start(cx);
  const int16_t width = cx.device.setup.width;
  JobParams& job = cx.job;
  for (int32_t a = start; a < end; ++a) {
    if (interrupted(cx)) {  // between two addresses: the operator asked to stop
      board_off(cx);
      return -1;
    }
    addr_set(cx, a >> width);
    addr_out(cx);
    int16_t lo = 0;
    int16_t hi = 0;
    if (rom_read1(cx, lo, hi) != 0) {
      board_off(cx);
      return -1;
    }
    // With width 1 two byte addresses share a location: a = 5 reads location 2 and takes hi, a = 4
    // reads the same one and takes lo. With width 0 the mask is zero and lo is taken for each
    // address.
    const int16_t byte = (a & width) == 0 ? lo : hi;
    if (byte != 0xFF) {
      post(cx, {"Not erased  ", LineEnd::newline}, Tone::alert);
      // In line mode the address goes on in the line of the next message.
      post(cx, {strf("ad(1byt ad) = %lx d = %x ", static_cast<long>(a), byte), LineEnd::none},
           Tone::alert);
      if (job.err_count == 0) cx.media.report.not_blank_first = a;
      ++job.err_count;
    }
    if (job.err_count >= 10) {
      board_off(cx);
      return -1;
    }
  }
  if (job.err_count == 0) post(cx, "Erase check ok", Tone::normal);
  time_show(cx);
  board_off(cx);
  return 0;
}

int chip_erase(Context& cx) {
  timer_wait(cx, kTimerEraseWait);
  timer_wait(cx, kTimerEraseWait);
  eep_byte_cycle(cx, 0x5555, 0xAA);
  eep_byte_cycle(cx, 0x2AAA, 0x55);
  eep_byte_cycle(cx, 0x5555, 0x80);
  eep_byte_cycle(cx, 0x5555, 0xAA);
  eep_byte_cycle(cx, 0x2AAA, 0x55);
  eep_byte_cycle(cx, 0x5555, 0x10);
  timer_wait(cx, kTimerEraseWait);
  // The waits and byte cycles above drop their results, so this flag is what stops the success
  // message when the timer has failed.
  if (cx.board.timer_failed) {
    board_off(cx);
    return -1;
  }
  const char* erased = class_traits(cx.device.setup.alg).erase_message;
  if (*erased != '\0') post(cx, erased, Tone::normal);
  const uint8_t code = static_cast<uint8_t>(cx.device.setup.pulse_code & 0xFF);
  timer_code_set(cx, code);
  cx.port->out(kTimerPort, static_cast<uint8_t>(code & 0xFE));
  // The result is held until the end, so the board is switched off even when this wait fails.
  const int timer = timer_run_n(cx, 2);
  board_off(cx);
  cx.board.control |= kCtlBus;
  control_out(cx);
  cx.port->out(kPpiControl, kPpiReadData);
  control_out(cx);
  return timer;
}

}  // namespace rw

#include "core/board/power_sequence.h"

#include <algorithm>

#include "core/base/services/board_port.h"
#include "core/base/services/front_end.h"
#include "core/base/services/message.h"
#include "core/base/state/context.h"
#include "core/base/state/exit_status.h"
#include "core/board/board_dac.h"
#include "core/board/board_ports.h"
#include "core/board/board_timer.h"
#include "core/board/class_traits.h"
#include "core/board/part_datasheet.h"
#include "core/board/port_protocol.h"

namespace rw {

namespace {

// A code left at -1 by a voltage name VC.CFG does not define would reach the
// DAC as FFh, its highest output, and can destroy the part. Such a board is
// never powered.
bool voltages_defined(Context& cx, int16_t vcc_code, const char* vcc_text) {
  const DeviceSetup& s = cx.device.setup;
  const char* text = nullptr;
  if (vcc_code < 0) {
    text = vcc_text;
  } else if (s.vpp_code < 0 || s.vpp_code2 < 0) {
    text = "Vpp voltage undefined: board not powered ";
  }
  if (text == nullptr) return true;
  // The program's own line: the selection of the device has given the
  // system's message already.
  std::string words(text);
  words.pop_back();  // the blank that ended the line
  cx.fe->fe_note(words, Tone::alert);
  record_failure(cx, Cause::voltage_undefined, words);
  board_off(cx);
  return false;
}

}  // namespace

bool within_ranges(Context& cx, bool programming) {
  const DeviceSetup& s = cx.device.setup;
  const int16_t vcc_code = programming ? s.vcc_code : cx.device.read_vcc_code;
  if (vcc_code < 0 || s.vpp_code < 0 || s.vpp_code2 < 0)
    return true;  // undefined: voltages_defined refuses it
  const int64_t pulse_ns = timer_period_ns(low_byte(s.pulse_code));
  // rom_write1 ends with tries x mul periods (at least one try), in a class
  // that pulses at all.
  const int64_t over_pulse_ns = class_traits(s.alg).routine != nullptr
                                    ? int64_t{std::max<int16_t>(s.retry, 1)} * s.mul * pulse_ns
                                    : 0;
  const PartSupplies supplies{.programming = programming,
                              .vcc_mv = dac_code_mv(vcc_code),
                              .vpp_mv = dac_code_mv(s.vpp_code),
                              .vpp2_mv = dac_code_mv(s.vpp_code2),
                              .pulse_ns = pulse_ns,
                              .over_pulse_ns = over_pulse_ns};
  std::string part = cx.device.current.name;
  part.erase(part.find_last_not_of(' ') + 1);
  if (part.empty()) part = s.name;
  const std::string why = outside_ranges(part_datasheet(s.sheet), part, supplies);
  if (why.empty()) return true;
  cx.fe->fe_note(why, Tone::alert);
  record_failure(cx, Cause::part_ranges, why);
  return false;
}

namespace {

// The board itself may refuse the part in its socket (the simulated board:
// an image file that holds another part). Nothing reaches the ports then.
bool board_accepts(Context& cx) {
  const std::string why = cx.port->power_refusal();
  if (why.empty()) return true;
  cx.fe->fe_note(why, Tone::alert);
  record_failure(cx, Cause::part_image, why);
  return false;
}

void clear_ce_oe(Context& cx) {
  cx.board.control = static_cast<uint8_t>(cx.board.control & ~(kCtlCe | kCtlOe));
  control_out(cx);
}

int powered_or_off(Context& cx) {
  if (!cx.board.timer_failed) return 0;
  board_off(cx);
  return -1;
}

}  // namespace

int power_up_write(Context& cx) {
  const DeviceSetup& s = cx.device.setup;
  BoardState& b = cx.board;
  BoardPort& p = *cx.port;
  if (!board_accepts(cx)) return -1;
  if (!voltages_defined(cx, s.vcc_code, "Vcc voltage undefined: board not powered ")) return -1;
  if (!within_ranges(cx, true)) return -1;
  b.timer_failed = false;
  forget_latches(b);  // the board may have lost or changed them since
  clear_ce_oe(cx);
  dac_write(cx, kDacVcc, s.vcc_code);
  dac_write(cx, kDacVpp, s.vpp_code);
  dac_write(cx, kDacVpp2, s.vpp_code2);
  b.power = static_cast<uint8_t>((s.sock_sw & 0xE0) | kPwrOn);
  if (timer_wait(cx, kTimerSettleDac) != 0) return powered_or_off(cx);
  b.control = static_cast<uint8_t>(b.control & ~kCtlBus);
  control_out(cx);
  p.out(kPpiControl, kPpiAllOut);
  b.control = 0;
  control_out(cx);
  addr_set(cx, 0);
  addr_out(cx);
  b.power = static_cast<uint8_t>(low_byte(s.sock_sw) | kPwrOn);
  p.out(kPowerLatch, b.power);
  timer_code_set(cx, kTimerSettleWrite);
  p.out(kTimerPort, kTimerSettleWrite);
  timer_run(cx);
  timer_code_set(cx, low_byte(s.pulse_code));
  return powered_or_off(cx);
}

int power_up_read(Context& cx) {
  const DeviceSetup& s = cx.device.setup;
  BoardState& b = cx.board;
  BoardPort& p = *cx.port;
  if (!board_accepts(cx)) return -1;
  if (!voltages_defined(cx, cx.device.read_vcc_code,
                        "Vcc(read) voltage undefined: board not powered ")) {
    return -1;
  }
  if (!within_ranges(cx, false)) return -1;
  b.timer_failed = false;
  forget_latches(b);
  clear_ce_oe(cx);
  dac_write(cx, kDacVcc, cx.device.read_vcc_code);
  dac_write(cx, kDacVpp, s.vpp_code);
  dac_write(cx, kDacVpp2, s.vpp_code2);
  b.power = static_cast<uint8_t>((s.sock_sw & 0xE0) | kPwrOn);
  p.out(kPowerLatch, b.power);
  if (timer_wait(cx, kTimerSettleDac) != 0) return powered_or_off(cx);
  b.control = 0;
  control_out(cx);
  p.out(kPpiControl, kPpiAllOut);
  control_out(cx);
  addr_set(cx, 0);
  addr_out(cx);
  b.power = static_cast<uint8_t>((s.sock_sw & 0xE3) | kPwrOn);
  p.out(kPowerLatch, b.power);
  timer_code_set(cx, kTimerSettleRead);
  p.out(kTimerPort, kTimerSettleRead);
  timer_run(cx);
  timer_code_set(cx, kTimerReadAccess);
  return powered_or_off(cx);
}

int rom_read1(Context& cx, int16_t& d_lo, int16_t& d_hi) {
  BoardState& b = cx.board;
  BoardPort& p = *cx.port;
  p.out(kTimerPort, static_cast<uint8_t>(b.timer_code & 0xFE));
  b.control |= kCtlBus;
  control_out(cx);
  p.out(kPpiControl, kPpiReadData);
  control_out(cx);
  b.control |= kCtlCe | kCtlOe;
  control_out(cx);
  const int timer = timer_wait(cx, kTimerReadAccess);
  d_lo = p.in(kPortA);
  d_hi = p.in(kPortB);
  b.control = static_cast<uint8_t>(b.control & ~(kCtlCe | kCtlOe));
  control_out(cx);
  return timer;
}

}  // namespace rw

/*
 * Sends one value to the serial DAC by toggling port C lines, then pulses the load bit of the
 * power latch. The latch writes are built from the stored control and power bytes without changing
 * them; only dac_line is updated.
 */
#include "core/board/board_dac.h"

#include "core/base/services/board_port.h"
#include "core/base/state/context.h"
#include "core/board/board_ports.h"

namespace rw {

namespace {

// One bit: clock and data low, data valid with clock low, clock high.
void shift_bit(Context& cx, bool bit) {
  BoardState& b = cx.board;
  b.dac_line = static_cast<uint8_t>(b.dac_line & ~(kDacData | kDacClock));
  cx.port->out(kPortC, b.dac_line);
  if (bit) b.dac_line |= kDacData;
  cx.port->out(kPortC, b.dac_line);
  cx.port->out(kPortC, static_cast<uint8_t>(b.dac_line | kDacClock));
}

}  // namespace

int dac_write(Context& cx, int channel, int value) {
  BoardState& b = cx.board;
  BoardPort& p = *cx.port;
  p.out(kControlLatch, static_cast<uint8_t>(b.control | kCtlBus));
  p.out(kPpiControl, kPpiDriveData);
  p.out(kPowerLatch, static_cast<uint8_t>(b.power & ~kPwrDacLoad));
  // Channel 3 goes out as 1, 1, 0, 0, and a value of 32h as 0, 0, 1, 1, 0, 0, 1, 0.
  for (int i = 0; i < 4; ++i) shift_bit(cx, ((channel >> i) & 1) != 0);
  for (int i = 7; i >= 0; --i) shift_bit(cx, ((value >> i) & 1) != 0);
  p.out(kPortC, static_cast<uint8_t>(b.dac_line & ~(kDacData | kDacClock)));
  p.out(kPowerLatch, static_cast<uint8_t>(b.power | kPwrDacLoad));
  p.out(kPowerLatch, static_cast<uint8_t>(b.power & ~kPwrDacLoad));
  return 0;
}

}  // namespace rw

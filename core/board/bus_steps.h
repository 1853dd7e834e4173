// The small steps the programming routines are written in: setting and
// clearing control bits, writing the control latch, the PPI mode, arming the
// timer, reading the data bus and pulsing the program strobe.
#pragma once

#include <cstdint>

#include "core/base/services/board_port.h"
#include "core/base/state/context.h"
#include "core/board/board_ports.h"
#include "core/board/port_protocol.h"

namespace rw::steps {

inline void set(Context& cx, uint8_t bits) { cx.board.control |= bits; }
inline void clear(Context& cx, uint8_t bits) {
  cx.board.control = static_cast<uint8_t>(cx.board.control & ~bits);
}
// Writes the control latch from its copy, `times` times. The board's
// protocol writes it twice where a control line changes before the part is
// pulsed or read: the second write changes no bit, it only holds the lines
// one more bus cycle so the part sees them settled. Every setting keeps it.
inline void d8(Context& cx, int times = 1) {
  for (int i = 0; i < times; ++i) cx.port->out(kControlLatch, cx.board.control);
}
inline void mode(Context& cx, uint8_t m) { cx.port->out(kPpiControl, m); }
// The timer armed with the remembered code, start bit clear.
inline void arm(Context& cx) {
  cx.port->out(kTimerPort, static_cast<uint8_t>(cx.board.timer_code & 0xFE));
}
inline void read(Context& cx, int16_t& b0, int16_t& b1) {
  b0 = cx.port->in(kPortA);
  b1 = cx.port->in(kPortB);
}

// The program strobe (the part's PGM or WE pin) in address byte pgm_byte.
struct Strobe {
  explicit Strobe(Context& c) : cx(c) {}
  void low() {
    if (!present()) return;
    uint8_t& byte = cx.board.addr[index()];
    byte = static_cast<uint8_t>(byte & cx.device.setup.pgm_mask);
    cx.port->out(strobe_port(cx.device.setup.pgm_byte), byte);
    latch_written(cx.board, cx.device.setup.pgm_byte, byte);
  }
  void high() {
    if (!present()) return;
    uint8_t& byte = cx.board.addr[index()];
    byte = static_cast<uint8_t>(byte | cx.device.setup.pgm_bit);
    cx.port->out(strobe_port(cx.device.setup.pgm_byte), byte);
    latch_written(cx.board, cx.device.setup.pgm_byte, byte);
  }

 private:
  bool present() const { return cx.device.setup.pgm_byte >= 0 && cx.device.setup.pgm_byte <= 3; }
  std::size_t index() const { return static_cast<std::size_t>(cx.device.setup.pgm_byte); }
  Context& cx;
};

}  // namespace rw::steps

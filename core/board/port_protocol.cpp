#include "core/board/port_protocol.h"

#include "core/base/services/board_port.h"
#include "core/base/state/context.h"
#include "core/board/board_ports.h"
#include "core/board/class_traits.h"

namespace rw {

namespace {

// Index 3 is byte 3, which exists in the copy but is never output.
void or_into_byte(BoardState& b, int16_t index, int16_t bits) {
  if (index >= 0 && index <= 3) b.addr[static_cast<std::size_t>(index)] |= low_byte(bits);
}

}  // namespace

void control_out(BoardView v) { v.port->out(kControlLatch, v.board.control); }

int addr_set(BoardView v, int32_t address) {
  BoardState& b = v.board;
  const DeviceSetup& s = v.setup;
  b.addr[0] = low_byte(address);
  b.addr[1] = low_byte(address >> 8);
  b.addr[2] = low_byte(address >> 16);
  if (class_traits(s.alg).a14_on_bit15) {
    b.addr[1] = static_cast<uint8_t>((b.addr[1] & 0x7F) | ((b.addr[1] & 0x40) << 1));
  }
  or_into_byte(b, s.pgm_byte, s.pgm_bit);
  or_into_byte(b, s.hold_byte, s.hold_bit);
  return 0;
}

bool exact_sequences(BoardView v) {
  return v.port != nullptr && v.port->sequences() == Sequences::exact;
}

bool fast_sequences(BoardView v) {
  return v.port != nullptr && v.port->sequences() == Sequences::fast;
}

void forget_latches(BoardState& b) { b.latched.fill(-1); }

void latch_written(BoardState& b, int index, uint8_t value) {
  if (index < 0 || index > 2) return;  // byte 3 has no latch
  b.latched[static_cast<std::size_t>(index)] = (b.control & kCtlBus) ? int16_t{-1} : value;
}

int addr_out(BoardView v) {
  BoardState& b = v.board;
  BoardPort& p = *v.port;
  b.control = static_cast<uint8_t>(b.control & ~kCtlBus);
  control_out(v);
  or_into_byte(b, v.setup.pgm_byte, v.setup.pgm_bit);
  const bool fast = fast_sequences(v);
  constexpr uint8_t kLatchPorts[3] = {kPortA, kPortB, kPortC};
  for (std::size_t i = 0; i < 3; ++i) {
    if (fast && b.latched[i] == b.addr[i]) continue;  // the latch holds it already
    p.out(kLatchPorts[i], b.addr[i]);
    // The control latch holds its copy since the write above: writing it
    // again changes nothing the part sees, but the protocol repeats it
    // after each address latch, so only the fast sequence leaves it out.
    if (!fast) control_out(v);
    b.latched[i] = b.addr[i];
  }
  return 0;
}

int data_out(BoardView v, int16_t d0, int16_t d1) {
  BoardState& b = v.board;
  BoardPort& p = *v.port;
  b.control |= kCtlBus;
  control_out(v);
  p.out(kPpiControl, kPpiDriveData);
  control_out(v);
  p.out(kPortA, low_byte(d0));
  control_out(v);
  p.out(kPortB, low_byte(d1));
  return 0;
}

int board_off(BoardView v) {
  forget_latches(v.board);
  v.board.control = 0;
  v.port->out(kControlLatch, 0);
  v.board.power = 0;
  v.port->out(kPowerLatch, 0);
  return 0;
}

}  // namespace rw

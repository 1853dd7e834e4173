/*
 * Programs the location already on the address latches and reads it back in the same call. The
 * five routines share a path: drive cx.job.d0 and d1 through the PPI, hold the class's strobe for
 * n timer periods, turn the PPI round to input, then fill b0 and b1. They differ in which line
 * carries the pulse and in how CE and OE stand around it. The part must be powered and addressed
 * beforehand, and comparing b0 and b1 with the data is left to the caller.
 */
#include "core/board/pulse_algorithms.h"

#include "core/board/board_timer.h"
#include "core/board/bus_steps.h"
#include "core/board/class_traits.h"
#include "core/board/eeprom_write.h"
#include "core/board/port_protocol.h"

namespace rw {

using namespace steps;

namespace {
// The routines do not check their steps one by one, so a timer failure shows up here, after the
// read-back; on -1, b0 and b1 prove nothing.
int result(const Context& cx) { return cx.board.timer_failed ? -1 : 0; }
}  // namespace

// 2716: CE held active, released (CE/PGM pin high) for the pulse.
int pulse_class0(Context& cx, int16_t& b0, int16_t& b1, int16_t n) {
  arm(cx);
  clear(cx, kCtlOe);
  set(cx, kCtlCe);
  d8(cx, 2);
  set(cx, kCtlBus);
  d8(cx);
  mode(cx, kPpiDriveData);
  d8(cx);
  data_out(cx, cx.job.d0, cx.job.d1);
  d8(cx);
  clear(cx, kCtlCe);
  d8(cx);
  timer_run_n(cx, n);
  set(cx, kCtlCe);
  d8(cx, 2);
  set(cx, kCtlBus);
  d8(cx);
  mode(cx, kPpiReadData);
  d8(cx);
  set(cx, kCtlOe);
  d8(cx, 2);
  read(cx, b0, b1);
  clear(cx, kCtlOe);
  d8(cx);
  return result(cx);
}

// 2732, 27512, 27080 ...: Vpp switched onto the OE/Vpp pin, CE pulsed.
int pulse_class1(Context& cx, int16_t& b0, int16_t& b1, int16_t n) {
  clear(cx, kCtlCe);
  d8(cx, 2);
  clear(cx, kCtlOe);
  d8(cx, 2);
  // OE has to be inactive by now, because Vpp arrives on the same pin.
  cx.board.power |= kPwrVppOe;
  cx.port->out(kPowerLatch, cx.board.power);
  set(cx, kCtlBus);
  d8(cx);
  mode(cx, kPpiDriveData);
  d8(cx);
  data_out(cx, cx.job.d0, cx.job.d1);
  d8(cx, 2);
  arm(cx);
  set(cx, kCtlCe);
  d8(cx);
  timer_run_n(cx, n);
  clear(cx, kCtlCe);
  d8(cx, 2);
  set(cx, kCtlBus);
  d8(cx);
  mode(cx, kPpiReadData);
  d8(cx);
  set(cx, kCtlOe);
  d8(cx);
  set(cx, kCtlCe);
  d8(cx, 2);
  read(cx, b0, b1);
  clear(cx, kCtlCe);
  d8(cx);
  clear(cx, kCtlOe);
  d8(cx);
  return result(cx);
}

// 2764, 27128, 27010 ...: CE kept active, the PGM pin in the address latches
// pulsed low. CE stays active after the read-back.
int pulse_class2(Context& cx, int16_t& b0, int16_t& b1, int16_t n) {
  arm(cx);
  Strobe stb(cx);
  clear(cx, kCtlOe);
  set(cx, kCtlCe);
  d8(cx, 2);
  set(cx, kCtlBus);
  d8(cx);
  mode(cx, kPpiDriveData);
  d8(cx);
  data_out(cx, cx.job.d0, cx.job.d1);
  d8(cx, 2);
  // The PGM strobe sits in an address latch, and port writes reach those latches with the bus
  // select clear; left set, they would go to the PPI.
  clear(cx, kCtlBus);
  d8(cx);
  stb.low();
  timer_run_n(cx, n);
  stb.high();
  d8(cx);
  set(cx, kCtlBus);
  d8(cx);
  mode(cx, kPpiReadData);
  d8(cx);
  set(cx, kCtlOe);
  d8(cx);
  read(cx, b0, b1);
  clear(cx, kCtlOe);
  d8(cx);
  return result(cx);
}

// 27256, 27040 ...: CE pulsed low, verified with OE alone.
int pulse_class3(Context& cx, int16_t& b0, int16_t& b1, int16_t n) {
  arm(cx);
  clear(cx, kCtlCe | kCtlOe);
  d8(cx);
  set(cx, kCtlBus);
  d8(cx);
  mode(cx, kPpiDriveData);
  d8(cx);
  data_out(cx, cx.job.d0, cx.job.d1);
  d8(cx, 2);
  set(cx, kCtlCe);
  d8(cx);
  timer_run_n(cx, n);
  clear(cx, kCtlCe);
  d8(cx, 2);
  // Bus select is still set from data_out, so the mode word reaches the PPI without setting it
  // again.
  mode(cx, kPpiReadData);
  d8(cx);
  set(cx, kCtlOe);
  d8(cx, 2);
  read(cx, b0, b1);
  clear(cx, kCtlOe);
  d8(cx);
  return result(cx);
}

// MBM274000, MBM274001: as class 3 with an OE strobe before the pulse,
// verified with CE and OE.
int pulse_class4(Context& cx, int16_t& b0, int16_t& b1, int16_t n) {
  arm(cx);
  clear(cx, kCtlCe | kCtlOe);
  d8(cx);
  set(cx, kCtlBus);
  d8(cx);
  mode(cx, kPpiDriveData);
  d8(cx);
  data_out(cx, cx.job.d0, cx.job.d1);
  d8(cx);
  set(cx, kCtlOe);
  d8(cx);
  // OE ends its strobe before CE goes active, so the two overlap in the read-back but not in the
  // pulse.
  clear(cx, kCtlOe);
  d8(cx, 2);
  set(cx, kCtlCe);
  d8(cx);
  timer_run_n(cx, n);
  clear(cx, kCtlCe);
  d8(cx, 2);
  mode(cx, kPpiReadData);
  d8(cx);
  set(cx, kCtlOe);
  d8(cx, 2);
  set(cx, kCtlCe);
  d8(cx, 2);
  read(cx, b0, b1);
  clear(cx, kCtlCe);
  d8(cx, 2);
  clear(cx, kCtlOe);
  d8(cx);
  return result(cx);
}

PulseAlgorithm pulse_algorithm_for(ProgClass c) { return class_traits(c).routine; }

}  // namespace rw

#include "core/board/routines/pulse_algorithms.h"

#include "core/board/board_timer.h"
#include "core/board/class_traits.h"
#include "core/board/port_protocol.h"
#include "core/board/routines/bus_steps.h"

namespace rw {

using namespace steps;

namespace {

// 2716: CE held active, released (CE/PGM pin high) for the pulse.
constexpr StepTable kClass0 = step_table(
    "ARM; -OE +CE D8x2; +BUS D8 MODE88 D8; DATA; D8; -CE D8; PULSE; +CE D8x2; "
    "+BUS D8 MODE9A D8; +OE D8x2; READ; -OE D8");
// 2732, 27512, 27080 ...: Vpp switched onto the OE/Vpp pin, CE pulsed.
constexpr StepTable kClass1 = step_table(
    "-CE D8x2; -OE D8x2; PWR4; +BUS D8 MODE88 D8; DATA; D8x2; ARM; +CE D8; PULSE; -CE D8x2; "
    "+BUS D8 MODE9A D8; +OE D8; +CE D8x2; READ; -CE D8; -OE D8");
// 2764, 27128, 27010 ...: CE kept active, the PGM pin in the address latches
// pulsed low. CE stays active after the read-back.
constexpr StepTable kClass2 = step_table(
    "ARM; -OE +CE D8x2; +BUS D8 MODE88 D8; DATA; D8x2; -BUS D8; STBlow; PULSE; STBhigh; D8; "
    "+BUS D8 MODE9A D8; +OE D8; READ; -OE D8");
// 27256, 27040 ...: CE pulsed low, verified with OE alone.
constexpr StepTable kClass3 = step_table(
    "ARM; -CE -OE D8; +BUS D8 MODE88 D8; DATA; D8x2; +CE D8; PULSE; -CE D8x2; MODE9A D8; "
    "+OE D8x2; READ; -OE D8");
// MBM274000, MBM274001: as class 3 with an OE strobe before the pulse,
// verified with CE and OE.
constexpr StepTable kClass4 = step_table(
    "ARM; -CE -OE D8; +BUS D8 MODE88 D8; DATA; D8; +OE D8; -OE D8x2; +CE D8; PULSE; -CE D8x2; "
    "MODE9A D8; +OE D8x2; +CE D8x2; READ; -CE D8x2; -OE D8");

// The one interpreter of the tables.
int run_steps(Context& cx, const StepTable& table, int16_t& b0, int16_t& b1, int16_t n) {
  Strobe strobe(cx);
  for (std::size_t i = 0; i < table.count; ++i) {
    switch (table.step[i]) {
      case Step::ce_on:
        set(cx, kCtlCe);
        break;
      case Step::ce_off:
        clear(cx, kCtlCe);
        break;
      case Step::oe_on:
        set(cx, kCtlOe);
        break;
      case Step::oe_off:
        clear(cx, kCtlOe);
        break;
      case Step::bus_on:
        set(cx, kCtlBus);
        break;
      case Step::bus_off:
        clear(cx, kCtlBus);
        break;
      case Step::d8:
        d8(cx);
        break;
      case Step::d8_twice:
        d8(cx, 2);
        break;
      case Step::mode_drive:
        mode(cx, kPpiDriveData);
        break;
      case Step::mode_read:
        mode(cx, kPpiReadData);
        break;
      case Step::arm:
        arm(cx);
        break;
      case Step::data:
        data_out(cx, cx.job.d0, cx.job.d1);
        break;
      case Step::pulse:
        timer_run_n(cx, n);
        break;
      case Step::read:
        read(cx, b0, b1);
        break;
      case Step::strobe_low:
        strobe.low();
        break;
      case Step::strobe_high:
        strobe.high();
        break;
      case Step::vpp_on_oe:
        cx.board.power |= kPwrVppOe;
        cx.port->out(kPowerLatch, cx.board.power);
        break;
    }
  }
  return cx.board.timer_failed ? -1 : 0;
}

}  // namespace

int pulse_class0(Context& cx, int16_t& b0, int16_t& b1, int16_t n) {
  return run_steps(cx, kClass0, b0, b1, n);
}
int pulse_class1(Context& cx, int16_t& b0, int16_t& b1, int16_t n) {
  return run_steps(cx, kClass1, b0, b1, n);
}
int pulse_class2(Context& cx, int16_t& b0, int16_t& b1, int16_t n) {
  return run_steps(cx, kClass2, b0, b1, n);
}
int pulse_class3(Context& cx, int16_t& b0, int16_t& b1, int16_t n) {
  return run_steps(cx, kClass3, b0, b1, n);
}
int pulse_class4(Context& cx, int16_t& b0, int16_t& b1, int16_t n) {
  return run_steps(cx, kClass4, b0, b1, n);
}

PulseAlgorithm pulse_algorithm_for(ProgClass c) { return class_traits(c).routine; }

}  // namespace rw

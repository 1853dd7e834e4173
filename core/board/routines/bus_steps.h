// The small steps the programming routines are written in: setting and
// clearing control bits, writing the control latch, the PPI mode, arming the
// timer, reading the data bus and pulsing the program strobe; and the
// notation a routine's table of steps is written in (Step, step_table).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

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

// One step of a routine's table. In the notation of step_table:
//   +CE -CE +OE -OE +BUS -BUS   set or clear a line in the control copy
//   D8 D8x2                     write the control latch from it, once or twice
//   MODE88 MODE9A               the PPI mode: the board drives D0-D15, reads them
//   ARM                         arm the timer with the remembered code
//   DATA                        data_out of the job's d0 and d1
//   PULSE                       the pulse of n periods (timer_run_n)
//   READ                        read D0-D7 and D8-D15 back into b0 and b1
//   STBlow STBhigh              the program strobe low, high
//   PWR4                        Vpp onto the OE/Vpp pin (power latch bit 4)
// Steps are parted by blanks; a ";" after one groups them for the reader.
enum class Step : uint8_t {
  ce_on,
  ce_off,
  oe_on,
  oe_off,
  bus_on,
  bus_off,
  d8,
  d8_twice,
  mode_drive,
  mode_read,
  arm,
  data,
  pulse,
  read,
  strobe_low,
  strobe_high,
  vpp_on_oe,
};

struct StepTable {
  std::array<Step, 48> step{};
  std::size_t count = 0;
};

namespace detail {

struct StepName {
  std::string_view name;
  Step step;
};
inline constexpr StepName kStepNames[] = {
    {"+CE", Step::ce_on},
    {"-CE", Step::ce_off},
    {"+OE", Step::oe_on},
    {"-OE", Step::oe_off},
    {"+BUS", Step::bus_on},
    {"-BUS", Step::bus_off},
    {"D8", Step::d8},
    {"D8x2", Step::d8_twice},
    {"MODE88", Step::mode_drive},
    {"MODE9A", Step::mode_read},
    {"ARM", Step::arm},
    {"DATA", Step::data},
    {"PULSE", Step::pulse},
    {"READ", Step::read},
    {"STBlow", Step::strobe_low},
    {"STBhigh", Step::strobe_high},
    {"PWR4", Step::vpp_on_oe},
};

// Not a constant expression: a table that calls it does not compile.
inline void unknown_step_or_table_too_long() {}

}  // namespace detail

// The table of a routine written in the notation above, made while the
// program is compiled: an unknown step, or more than the table holds, is a
// compile error.
consteval StepTable step_table(std::string_view text) {
  StepTable t;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == ';') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != ';') ++end;
    const std::string_view word = text.substr(i, end - i);
    bool known = false;
    for (const detail::StepName& n : detail::kStepNames) {
      if (n.name == word && t.count < t.step.size()) {
        t.step[t.count++] = n.step;
        known = true;
      }
    }
    if (!known) detail::unknown_step_or_table_too_long();
    i = end;
  }
  return t;
}

}  // namespace rw::steps

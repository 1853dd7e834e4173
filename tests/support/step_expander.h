// The board's step notation expanded into the port accesses it stands for,
// and each pulse routine's sequence written in it: the golden traces the
// routines are held to, on the trace port and on the ioport board.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/state/context.h"
#include "core/board/board_ports.h"
#include "core/board/port_protocol.h"
#include "core/board/routines/pulse_algorithms.h"
#include "platform/board/trace_port.h"

namespace rw::test {

using Trace = std::vector<PortAccess>;

// Expands a step sequence. The notation: +CE -CE +OE -OE +BUS -BUS change the
// control copy; D8 / D8x2 write it; MODE88 / MODE9A write D6h; ARM arms the
// timer; DATA is data_out; PULSE is the n-period pulse; READ reads D0h, D2h;
// STBlow / STBhigh pulse the program strobe; PWR4 sets power bit 4 and
// writes DAh; WAIT30 is one period of code 30h; A=xxxxxx puts latch bytes
// (hex, A0-A7 first) on the latches; BW=cc is a bus write of cc; BWD the
// bus write of d0/d1.
class Expander {
 public:
  Expander(const Context& cx, int16_t n) : cx_(cx), n_(n), control_(cx.board.control) {
    addr_ = cx.board.addr;
    power_ = cx.board.power;
  }

  Trace expand(const std::string& steps) {
    std::istringstream in(steps);
    std::string step;
    while (in >> step) {
      if (!step.empty() && step.back() == ';') step.pop_back();
      if (!step.empty()) apply(step);
    }
    return trace_;
  }

 private:
  void out(uint8_t port, uint8_t value) { trace_.push_back(out_op(port, value)); }
  void d8() { out(kControlLatch, control_); }
  void period(uint8_t code) {
    out(kTimerPort, static_cast<uint8_t>(code | 1));
    for (int i = 0; i < 5; ++i) trace_.push_back(in_op(kTimerPort, 0xFF));
  }
  uint8_t& strobe_byte() { return addr_[static_cast<std::size_t>(cx_.device.setup.pgm_byte)]; }

  void apply(const std::string& s) {
    const uint8_t code = cx_.board.timer_code;
    const DeviceSetup& d = cx_.device.setup;
    if (s == "+CE")
      control_ |= kCtlCe;
    else if (s == "-CE")
      control_ = static_cast<uint8_t>(control_ & ~kCtlCe);
    else if (s == "+OE")
      control_ |= kCtlOe;
    else if (s == "-OE")
      control_ = static_cast<uint8_t>(control_ & ~kCtlOe);
    else if (s == "+BUS")
      control_ |= kCtlBus;
    else if (s == "-BUS")
      control_ = static_cast<uint8_t>(control_ & ~kCtlBus);
    else if (s == "D8")
      d8();
    else if (s == "D8x2") {
      d8();
      d8();
    } else if (s == "MODE88")
      out(kPpiControl, 0x88);
    else if (s == "MODE9A")
      out(kPpiControl, 0x9A);
    else if (s == "ARM")
      out(kTimerPort, static_cast<uint8_t>(code & 0xFE));
    else if (s == "DATA") {
      control_ |= kCtlBus;
      d8();
      out(kPpiControl, 0x88);
      d8();
      out(kPortA, static_cast<uint8_t>(cx_.job.d0 & 0xFF));
      d8();
      out(kPortB, static_cast<uint8_t>(cx_.job.d1 & 0xFF));
    } else if (s == "PULSE") {
      period(code);
      for (int i = 1; i < n_; ++i) {
        out(kTimerPort, static_cast<uint8_t>(code & 0xFE));
        out(kTimerPort, static_cast<uint8_t>(code & 0xFE));
        period(code);
      }
    } else if (s == "READ") {
      trace_.push_back(in_op(kPortA, 0xFF));
      trace_.push_back(in_op(kPortB, 0xFF));
    } else if (s == "STBlow") {
      strobe_byte() = static_cast<uint8_t>(strobe_byte() & d.pgm_mask);
      out(strobe_port(d.pgm_byte), strobe_byte());
    } else if (s == "STBhigh") {
      strobe_byte() = static_cast<uint8_t>(strobe_byte() | d.pgm_bit);
      out(strobe_port(d.pgm_byte), strobe_byte());
    } else if (s == "PWR4") {
      power_ |= 0x10;
      out(kPowerLatch, power_);
    } else if (s == "WAIT30") {
      out(kTimerPort, 0x30);
      period(0x30);
    } else if (s.rfind("A=", 0) == 0) {
      const unsigned long v = std::stoul(s.substr(2), nullptr, 16);
      addr_ = {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
               addr_[3]};
      control_ = static_cast<uint8_t>(control_ & ~kCtlBus);
      d8();
      for (int i = 0; i < 3; ++i) {
        out(strobe_port(i), addr_[static_cast<std::size_t>(i)]);
        d8();
      }
    } else if (s.rfind("BW", 0) == 0) {
      const bool data = s == "BWD";
      const uint8_t c =
          data ? uint8_t{0} : static_cast<uint8_t>(std::stoul(s.substr(3), nullptr, 16));
      expand_more("-OE -CE D8 -BUS D8 STBlow +BUS D8 MODE88 D8");
      out(kPortA, data ? static_cast<uint8_t>(cx_.job.d0 & 0xFF) : c);
      out(kPortB, data ? static_cast<uint8_t>(cx_.job.d1 & 0xFF) : c);
      expand_more("D8 +CE D8x2 -BUS D8 -CE D8 STBhigh +BUS D8 MODE9A D8");
    } else {
      ADD_FAILURE() << "unknown step " << s;
    }
  }
  void expand_more(const std::string& steps) {
    std::istringstream in(steps);
    std::string step;
    while (in >> step) apply(step);
  }

  const Context& cx_;
  int16_t n_;
  uint8_t control_;
  std::array<uint8_t, 4> addr_{};
  uint8_t power_ = 0;
  Trace trace_;
};

struct RoutineCase {
  int ctg;
  PulseAlgorithm routine;
  const char* steps;
};

// One row of each class with a pulse routine, and its steps.
inline constexpr RoutineCase kRoutineCases[] = {
    {0, pulse_class0,
     "ARM; -OE +CE D8x2; +BUS D8 MODE88 D8; DATA; D8; -CE D8; PULSE; +CE D8x2; "
     "+BUS D8 MODE9A D8; +OE D8x2; READ; -OE D8"},
    {27, pulse_class1,
     "-CE D8x2; -OE D8x2; PWR4; +BUS D8 MODE88 D8; DATA; D8x2; ARM; +CE D8; PULSE; -CE D8x2; "
     "+BUS D8 MODE9A D8; +OE D8; +CE D8x2; READ; -CE D8; -OE D8"},
    {19, pulse_class2,
     "ARM; -OE +CE D8x2; +BUS D8 MODE88 D8; DATA; D8x2; -BUS D8; STBlow; PULSE; STBhigh; D8; "
     "+BUS D8 MODE9A D8; +OE D8; READ; -OE D8"},
    {16, pulse_class3,
     "ARM; -CE -OE D8; +BUS D8 MODE88 D8; DATA; D8x2; +CE D8; PULSE; -CE D8x2; MODE9A D8; "
     "+OE D8x2; READ; -OE D8"},
    {22, pulse_class4,
     "ARM; -CE -OE D8; +BUS D8 MODE88 D8; DATA; D8; +OE D8; -OE D8x2; +CE D8; PULSE; -CE D8x2; "
     "MODE9A D8; +OE D8x2; +CE D8x2; READ; -CE D8x2; -OE D8"},
};

}  // namespace rw::test

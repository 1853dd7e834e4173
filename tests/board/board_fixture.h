// Shared set-up of the board tests: a Context with a message front end, a
// fixed clock and a board port, and category rows with voltage codes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/board/pulse_algorithms.h"
#include "core/job/context.h"
#include "platform/sim_board.h"
#include "platform/trace_port.h"
#include "support/fixed_clock.h"
#include "support/message_front_end.h"
#include "support/temp_dir.h"

namespace rw::test {

// Row ctg of the category table with codes as device_select would fill in.
RomCategory board_test_row(int ctg);

// Voltage codes of the tests: Vcc 6.0 V for programming, 5 V for reading,
// Vpp 12.5 V (the simulated DAC only needs Vpp above Vcc).
inline constexpr int16_t kTestVcc = 60;
inline constexpr int16_t kTestReadVcc = 50;
inline constexpr int16_t kTestVpp = 125;

class BoardTest : public ::testing::Test {
 protected:
  BoardTest() {
    cx.fe = &fe;
    cx.clock = &clock;
    cx.port = &trace;
  }

  // Makes row ctg the current device with its routine installed.
  void use_row(int ctg) {
    cx.device.setup = board_test_row(ctg);
    cx.device.read_vcc_code = kTestReadVcc;
    cx.device.selected = true;
    cx.board.algorithm = pulse_algorithm_for(cx.device.setup.alg);
  }

  // Puts a simulated board behind the trace (no image file unless given).
  SimBoard& use_sim(SimSettings settings = no_file()) {
    sim = std::make_unique<SimBoard>(&cx.device.setup, std::move(settings));
    trace = TracePort(sim.get());
    return *sim;
  }
  static SimSettings no_file() {
    SimSettings s;
    s.image.clear();
    return s;
  }

  Context cx{Program::romwriter_tty};
  MessageFrontEnd fe;
  FixedClock clock;
  std::unique_ptr<SimBoard> sim;
  TracePort trace;
};

}  // namespace rw::test

// Shared set-up of the board tests: a Context with a message front end, a
// fixed clock and a board port, and category rows with voltage codes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/base/state/context.h"
#include "core/board/board_dac.h"
#include "core/board/board_ports.h"
#include "core/board/board_timer.h"
#include "core/board/eeprom_write.h"
#include "core/board/part_datasheet.h"
#include "core/board/power_sequence.h"
#include "core/board/rom_write.h"
#include "core/board/routines/pulse_algorithms.h"
#include "platform/board/trace_port.h"
#include "platform/sim/sim_board.h"
#include "support/fixed_clock.h"
#include "support/message_front_end.h"
#include "support/temp_dir.h"

namespace rw::test {

// Row ctg of the category table with codes as device_select would fill in:
// Vcc and Vpp in the middle of the programming ranges of the part's data
// sheet, a pulse inside its pulse width range, retry 25 and the largest mul up
// to 3 whose longest over-programming pulse the part takes.
RomCategory board_test_row(int ctg);

// The data-sheet row the category row of this name names (a failure and
// the row that allows nothing for a name the table does not have).
const PartDatasheet& sheet_of(std::string_view category);

// The rules a board counted broken, "key=count" each, for failure messages.
std::string broken_rules(const SimCounters& c);

// The Vcc code of reading (5 V) in the tests.
inline constexpr int16_t kTestReadVcc = 50;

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

  // Powers the part up for programming as power_up_write does, but with
  // supplies and pulse inside its row's ranges, then loads the DAC and the
  // pulse timer with the setup's own codes: what the board's refusal keeps
  // from a part, for the simulated part's own checks to see.
  int power_up_beyond_ranges() {
    const DeviceSetup asked = cx.device.setup;
    const PartDatasheet& d = part_datasheet(asked.sheet);
    cx.device.setup.vcc_code = static_cast<int16_t>((d.prog_vcc_min_mv + d.prog_vcc_max_mv) / 200);
    if (d.prog_vpp_max_mv != 0) {
      cx.device.setup.vpp_code =
          static_cast<int16_t>((d.prog_vpp_min_mv + d.prog_vpp_max_mv) / 200);
      cx.device.setup.vpp_code2 = cx.device.setup.vpp_code;
    }
    cx.device.setup.pulse_code = d.typical_pulse_code;
    const int up = power_up_write(cx);
    cx.device.setup = asked;
    if (up != 0) return up;
    dac_write(cx, kDacVcc, asked.vcc_code);
    dac_write(cx, kDacVpp, asked.vpp_code);
    dac_write(cx, kDacVpp2, asked.vpp_code2);
    return timer_code_set(cx, low_byte(asked.pulse_code));
  }

  // Puts a simulated board behind the trace (no image file unless given);
  // the sequences asked of the trace stay.
  SimBoard& use_sim(SimSettings settings = no_file()) {
    sim = std::make_unique<SimBoard>(&cx.device.setup, std::move(settings));
    const std::optional<Sequences> asked = trace.sequences_set;
    trace = TracePort(sim.get());
    trace.sequences_set = asked;
    return *sim;
  }
  // Programs pattern(a, 0) (and pattern(a, 1) on a word-wide part) at device
  // addresses [from, to) in programming mode: with rom_write1, or by pages
  // on the AT29C256, whose byte write clears the rest of its sector. False
  // at the first failure.
  template <typename Pattern>
  bool program_range(int32_t from, int32_t to, Pattern pattern) {
    if (cx.device.setup.alg == ProgClass::at29_page) {
      for (int32_t a = from; a < to;) {
        const int32_t end = std::min(to, (a | 0x3F) + 1);
        int16_t units[64];
        for (int32_t i = a; i < end; ++i) units[i - a] = pattern(i, 0);
        cx.job.one_address = a;
        if (page_write(cx, cx.job.one_address, units, end - a) != 0) return false;
        a = end;
      }
      return true;
    }
    for (int32_t a = from; a < to; ++a) {
      cx.job.one_address = a;
      cx.job.d0 = pattern(a, 0);
      cx.job.d1 = pattern(a, 1);
      if (rom_write1(cx) != 0) {
        ADD_FAILURE() << "rom_write1 failed at " << std::hex << a;
        return false;
      }
    }
    return true;
  }
  static SimSettings no_file() {
    SimSettings s;
    s.image.clear();
    return s;
  }

  // The test's own working folder: made before the board and removed after
  // it, so that a socket image the board saves when it goes (PART.BIN) lands
  // here and not in the folder the tests were started from.
  TempDir workdir;
  Context cx{Program::romwriter_tty};
  MessageFrontEnd fe;
  FixedClock clock;
  std::unique_ptr<SimBoard> sim;
  TracePort trace;
};

}  // namespace rw::test

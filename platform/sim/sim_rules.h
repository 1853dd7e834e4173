// The rules the simulated part checks: what a real part of its kind would
// punish (damage, a cell left unprogrammed, a write lost) and what only
// breaks the board's protocol. Each broken rule is counted with the device
// address where it first happened; the board hands the new ones to the
// operation's report (BoardPort::take_problems).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/services/board_port.h"

namespace rw {

enum class SimRule : int {
  over_voltage,          // Vcc or Vpp above the absolute maximum: the part is damaged
  vpp_without_vcc,       // Vpp on the part while Vcc is off: the part is damaged
  program_voltage,       // a programming pulse with Vcc or Vpp outside the programming range
  program_vpp_low,       // the program state with Vpp not above Vcc: the part took no pulse
  pulse_width,           // a programming pulse shorter or longer than the part allows
  read_voltage,          // a read access with Vcc outside the reading range
  vpp_on_read,           // a read access with a Vpp switch closed
  bus_contention,        // the PPI drives the data bus while the part does
  power_while_selected,  // power or socket switches changed with CE active
  dac_ff,                // a supply DAC channel loaded with FFh (an unset code)
  eeprom_write_busy,     // a bus write during the EEPROM's write cycle (ignored)
  eeprom_read_busy,      // a read during the EEPROM's write cycle elsewhere than at the
                         // last byte loaded (status bits, not data)
  eeprom_read_loading,   // a read of the EEPROM while its page load is open (the old byte)
  eeprom_power_off,      // power removed during the write cycle: the new bytes are undefined
  sector_partial,        // a 29C sector written with bytes not loaded: they became FFh
  // Warnings: the board's own power-up and reading sequences do these.
  vpp_on_read_wired,     // a read with Vpp on a socket that has no Vpp switch
  program_state_settle,  // the 2716 in its program state while the supplies settle
  count
};

inline constexpr int kSimRuleCount = static_cast<int>(SimRule::count);

struct SimRuleInfo {
  const char* key;   // short name (doc/guide.md, tests)
  const char* text;  // what happened, in words
  bool fails;        // false: a warning
};

const SimRuleInfo& sim_rule_info(SimRule rule);

class SimViolations {
 public:
  // detail: figures of the first one since the last report, put after the
  // rule's text (e.g. the voltages it was broken with).
  void note(SimRule rule, int32_t address, std::string_view detail = {});
  uint64_t count(SimRule rule) const { return entry(rule).total; }
  // Counts of the rules that fail an operation, and of the warnings.
  uint64_t failing() const;
  uint64_t warnings() const;
  // The rules broken since the last call, each with its count, first
  // address and detail since then.
  std::vector<BoardProblem> take_new();

 private:
  struct Entry {
    uint64_t total = 0;
    uint64_t since = 0;
    int32_t first = -1;
    std::string detail;
  };
  const Entry& entry(SimRule r) const { return entries_[static_cast<std::size_t>(r)]; }
  std::array<Entry, kSimRuleCount> entries_{};
};

}  // namespace rw

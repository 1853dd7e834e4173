/*
 * Holds the wording and severity of each rule the simulated part checks, and the tallies of the
 * rules broken so far. note() feeds two counters per rule: a total that is never reset here, which
 * failing() and warnings() sum, and a count since the last report, which take_new() turns into
 * BoardProblem records and clears. The first address and the detail go with the second counter, so
 * they start afresh after each report.
 */
#include "platform/sim/sim_rules.h"

namespace rw {

namespace {

// Indexed by the SimRule value, so the rows must stand in the order of the enum: dac_ff is 9 and
// finds the tenth row. A row left out would still compile and leave null texts at the end.
constexpr std::array<SimRuleInfo, kSimRuleCount> kRules{{
    {"over_voltage", "a supply above the part's absolute maximum rating: the part is damaged",
     true},
    {"vpp_without_vcc", "Vpp on the part while its Vcc was off: the part is damaged", true},
    {"program_voltage",
     "a programming pulse with Vcc or Vpp outside the part's programming range (not programmed)",
     true},
    {"program_vpp_low", "a programming pulse with Vpp below the part's programming range", true},
    {"pulse_width", "a programming pulse shorter or longer than the part allows", true},
    {"read_voltage", "a read with Vcc outside the part's reading range", true},
    {"vpp_on_read", "a read with Vpp switched onto the part", true},
    {"bus_contention", "the board drove the data bus while the part did", true},
    {"power_while_selected", "power or socket switches changed while the part was selected", true},
    {"dac_ff", "a supply DAC loaded with its highest code FFh", true},
    {"eeprom_write_busy", "a write to the EEPROM during its write cycle (ignored by the part)",
     true},
    {"eeprom_read_busy",
     "a read of the EEPROM during its write cycle (it answers with status bits, not data)", true},
    {"eeprom_read_loading",
     "a read of the EEPROM before its write cycle began (the page load still open: it answers "
     "with the old byte)",
     true},
    {"eeprom_power_off",
     "power removed during the EEPROM's write cycle: the page's new bytes are undefined", true},
    {"sector_partial", "a sector of the AT29C256 written with bytes not loaded: they became FFh",
     true},
    {"vpp_on_read_wired",
     "reads with Vpp on the part (its socket has no Vpp switch, so reading mode keeps it)", false},
    {"program_state_settle",
     "the part sat in its program state while the supplies settled after power-up "
     "(taken as no pulse)",
     false},
}};

}  // namespace

// SimRule::count is no valid argument: its value is one past the last row.
const SimRuleInfo& sim_rule_info(SimRule rule) { return kRules[static_cast<std::size_t>(rule)]; }

void SimViolations::note(SimRule rule, int32_t address, std::string_view detail) {
  Entry& e = entries_[static_cast<std::size_t>(rule)];
  ++e.total;
  // The old value is tested, so only the first break since the last report sets address and
  // detail. Breaks at 10h, 11h and 12h are reported as 10h with a count of 3.
  if (e.since++ == 0) {
    e.first = address;
    e.detail = detail;
  }
}

uint64_t SimViolations::failing() const {
  uint64_t n = 0;
  for (int i = 0; i < kSimRuleCount; ++i) {
    if (kRules[static_cast<std::size_t>(i)].fails) n += entries_[static_cast<std::size_t>(i)].total;
  }
  return n;
}

uint64_t SimViolations::warnings() const {
  uint64_t n = 0;
  for (int i = 0; i < kSimRuleCount; ++i) {
    if (!kRules[static_cast<std::size_t>(i)].fails)
      n += entries_[static_cast<std::size_t>(i)].total;
  }
  return n;
}

std::vector<BoardProblem> SimViolations::take_new() {
  std::vector<BoardProblem> out;
  for (int i = 0; i < kSimRuleCount; ++i) {
    Entry& e = entries_[static_cast<std::size_t>(i)];
    // Problems come out in the order of the enum, not in the order they happened.
    if (e.since == 0) continue;
    const SimRuleInfo& info = kRules[static_cast<std::size_t>(i)];
    out.push_back({std::string(info.fails ? "Simulated part: " : "Simulated part, warning: ") +
                       info.text + e.detail,
                   e.first, e.since, info.fails});
    // The record above has already copied address and count. The total stays, so failing() and
    // warnings() do not drop after a report.
    e.since = 0;
    e.first = -1;
    e.detail.clear();
  }
  return out;
}

}  // namespace rw

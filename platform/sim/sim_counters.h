// What the simulated board counted: its traffic, the device time that passed
// on it, the programming work, and every rule of the part it saw broken.
#pragma once

#include <cstdint>

#include "platform/sim/sim_rules.h"

namespace rw {

struct SimCounters {
  uint64_t outs = 0;           // port writes
  uint64_t ins = 0;            // port reads
  uint64_t periods = 0;        // timer periods
  int64_t virtual_ns = 0;      // device time: timer periods and bus cycles
  int64_t timer_ns = 0;        // the part of it the timer periods took
  uint64_t pulses = 0;         // timer periods inside programming pulses that reached a UV part
  uint64_t part_reads = 0;     // data reads the part answered
  uint64_t eeprom_bytes = 0;   // bytes written by EEPROM write cycles
  uint64_t eeprom_cycles = 0;  // EEPROM write cycles (page writes, byte writes, chip erases)
  uint64_t image_errors = 0;   // the image file could not be written

  SimViolations rules;  // broken rules of the part

  uint64_t count(SimRule r) const { return rules.count(r); }
  // Broken rules that fail an operation (warnings not counted).
  uint64_t violations() const { return rules.failing(); }
};

}  // namespace rw

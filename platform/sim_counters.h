// What the simulated board counted: its traffic, the device time that passed
// on its timer, the programming work, and every protocol violation it saw.
#pragma once

#include <cstdint>

namespace rw {

struct SimCounters {
  uint64_t outs = 0;        // port writes
  uint64_t ins = 0;         // port reads
  uint64_t periods = 0;     // timer periods
  int64_t virtual_ns = 0;   // device time of all periods
  uint64_t pulses = 0;      // programming pulse periods that reached a UV part
  uint64_t part_reads = 0;  // data reads the part answered
  uint64_t eeprom_bytes = 0;  // bytes written by EEPROM write cycles

  // Protocol violations.
  uint64_t vpp_on_read = 0;       // a read access with a Vpp path switched on
  uint64_t dac_ff = 0;            // a supply DAC channel loaded with FFh
  uint64_t bus_contention = 0;    // the PPI drives the data bus while the part does
  uint64_t power_while_selected = 0;  // power or switches changed with CE active
  uint64_t image_errors = 0;      // the image file could not be written

  uint64_t violations() const {
    return vpp_on_read + dac_ff + bus_contention + power_while_selected;
  }
};

}  // namespace rw

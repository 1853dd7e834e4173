/*
 * Scans the voltage table without stopping at a match, so a later duplicate overrides an earlier
 * one.
 */
#include "core/device/voltage_lookup.h"

namespace rw {

int16_t vcc_code_of(const VoltageTable& table, std::string_view name) {
  int16_t code = -1;
  for (const VccEntry& e : table.vcc) {
    if (e.name == name) code = e.code;
  }
  return code;
}

int16_t vpp_code_of(const VoltageTable& table, std::string_view name) {
  int16_t code = -1;
  for (const VppEntry& e : table.vpp) {
    if (e.name == name) code = e.code;
  }
  return code;
}

// Picks the same entry as vpp_code_of, so both codes come from one VPPROM line.
int16_t vpp_code2_of(const VoltageTable& table, std::string_view name) {
  int16_t code = -1;
  for (const VppEntry& e : table.vpp) {
    if (e.name == name) code = e.code2;
  }
  return code;
}

}  // namespace rw

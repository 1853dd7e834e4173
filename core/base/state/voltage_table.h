// The Vcc and Vpp settings of VC.CFG: 7-character names and DAC codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rw {

struct VccEntry {
  std::string name;  // 7 characters, blanks included
  int16_t code = 0;
};

struct VppEntry {
  std::string name;
  int16_t code = 0;
  int16_t code2 = 0;
};

inline constexpr std::size_t kVoltageEntriesMax = 20;

struct VoltageTable {
  std::vector<VccEntry> vcc;  // file order, at most kVoltageEntriesMax
  std::vector<VppEntry> vpp;
};

}  // namespace rw

// One device definition of the catalogue: a part name bound to a built-in
// category, with the values that vary between makers of the same kind of part.
#pragma once

#include <cstdint>
#include <string>

namespace rw {

struct RomDef {
  std::string name;   // blank-padded to exactly 20 characters
  int16_t ctg = 0;    // row of the category table, 0-47
  std::string vcc;    // 7 characters, a VCCROM name of VC.CFG
  std::string vpp;    // 7 characters, a VPPROM name of VC.CFG
  int16_t tpals = 0;  // pulse width mantissa index 0-6
  int16_t kpals = 0;  // pulse width decade index 0-7
  int16_t retry = 0;  // most pulses per location, 0-99
  int16_t mul = 0;    // over-programming multiplier 0-9
  int16_t disp = 0;   // 1: offered by the device chooser
};

}  // namespace rw

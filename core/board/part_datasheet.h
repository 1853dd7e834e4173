// What a part may take, by category: the figures of the data sheets of the
// family each category stands for, kept apart from ROM.CFG and VC.CFG so
// that a wrong catalogue entry is caught rather than believed. The board
// refuses a device whose supplies or pulse lie outside them before it
// touches a port (outside_ranges); the simulated part checks every access
// against them.
// A category that serves two families (the 27256 row programs both the NMOS
// 27256 and the CMOS 27C256) takes the union of their windows.
//
// Voltages are in millivolts at the part (a DAC code in volts: dac_code_mv
// in board_dac.h). Times in nanoseconds.
//
// Programming model of the UV and OTP cells: a byte programs once the
// pulses it received at a Vcc and Vpp inside the programming ranges add up
// to its need. The need of each byte is drawn (seeded, per byte address)
// between need_min_ns and need_max_ns at vpp_nominal_mv, and doubles for
// every 250 mV below it (halves for every 250 mV above it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/state/datasheet_row.h"
#include "core/board/socket_pins.h"

namespace rw {

struct PartDatasheet {
  const char* category;  // the category row's name
  const char* source;    // where the figures come from, in words
  int32_t read_vcc_min_mv, read_vcc_max_mv;
  int32_t prog_vcc_min_mv, prog_vcc_max_mv;
  int32_t prog_vpp_min_mv, prog_vpp_max_mv;  // 0, 0: no Vpp pin
  int32_t vcc_abs_max_mv, vpp_abs_max_mv;
  int64_t pulse_min_ns, pulse_max_ns;  // one programming pulse
  int32_t vpp_nominal_mv;
  int64_t need_min_ns, need_max_ns;  // cumulative pulse time a byte needs
  int64_t write_cycle_ns;            // EEPROM internal write cycle; 0: none
  int32_t sector;                    // bytes an EEPROM writes as one sector (0: only loaded ones)
  bool vpp_wired;           // no Vpp switch: the Vpp supply reaches the part whenever it is powered
  bool toggle_bit = false;  // an EEPROM whose DQ6 toggles with each read in its write cycle
  uint8_t typical_pulse_code;          // a board timer code inside the pulse range
  const SocketPinMap* pins = nullptr;  // where its lines meet the socket
};

// What the board would put on the part for one use, in the data sheet's units.
struct PartSupplies {
  bool programming = false;  // false: reading
  int32_t vcc_mv = 0;
  int32_t vpp_mv = 0;    // the Vpp channel's voltage
  int32_t vpp2_mv = 0;   // the second Vpp channel's (its own code in VC.CFG)
  int64_t pulse_ns = 0;  // the programming pulse (programming only)
  // The longest over-programming pulse (after every retry); 0: none.
  int64_t over_pulse_ns = 0;
};

// Why `part` (its name, for the words) must not get these supplies: the
// first figure outside its row's ranges, as a sentence that ends with what
// to mend; empty when all lie inside. For programming the Vcc and Vpp
// programming ranges and the pulse width range count (both Vpp channels and
// the pulses only for a part with a Vpp pin and pulses; the over-programming
// pulse too); for reading the reading range of Vcc, and Vpp only where the
// socket keeps it on the part while reading (vpp_wired), where neither Vpp
// channel may be above the programming range.
std::string outside_ranges(const PartDatasheet& d, std::string_view part, const PartSupplies& s);

// The row a category row names (its `sheet`). None, or a value outside
// the table, gets a row that allows nothing (every range empty), so such a
// part is never powered.
const PartDatasheet& part_datasheet(DatasheetRow row);

}  // namespace rw

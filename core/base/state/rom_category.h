// One row of the built-in category table (socket wiring and programming
// method of a kind of part), and DeviceSetup, the row of the current device
// with its run-time codes filled in from the RomDef and VC.CFG.
#pragma once

#include <cstdint>

#include "core/base/state/datasheet_row.h"
#include "core/base/state/prog_class.h"

namespace rw {

struct RomCategory {
  const char* name = "";  // e.g. "2764", "28C256"
  // What a part of the row may take: its row in the board's table (part_datasheet.h).
  DatasheetRow sheet = DatasheetRow::none;
  int16_t width = 0;      // 0 byte-wide, 1 word-wide (device address = byte address >> width)
  int16_t vcc_code = 0;   // filled by device_select
  int16_t vpp_code = 0;   // filled by device_select
  int16_t vpp_code2 = 0;  // filled by device_select
  int16_t sock_sw = 0;    // socket switch bits for the power latch (DAh)
  int16_t pgm_byte = 3;   // address byte carrying the program strobe; 3 = none
  int16_t pgm_mask = 0;   // 8-bit complement of pgm_bit, 0 when pgm_byte is 3
  int16_t pgm_bit = 0;
  int16_t hold_byte = 3;  // address byte of a pin held at 1; 3 = none
  int16_t hold_bit = 0;
  int16_t spare = 0;
  ProgClass alg = ProgClass::ce_released;  // programming class (column value 0-7)
  int16_t pulse_code = 0;                  // board timer code of the programming pulse
  int32_t max_ad = 0;                      // highest device address (device words), inclusive
  int16_t retry = 0;
  int16_t mul = 0;
  int16_t sp = 0;
};

// The working copy of the current device's row. A code left at -1 names a
// voltage that VC.CFG does not define; it must never reach the DAC.
using DeviceSetup = RomCategory;

inline constexpr int kCategoryCount = 48;

}  // namespace rw

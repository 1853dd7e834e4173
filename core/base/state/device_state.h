// What the program holds of the catalogue: the current device, the working
// setup made from it, the scratch and backup records and the voltage table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/state/catalogue_file.h"
#include "core/base/state/rom_category.h"
#include "core/base/state/rom_def.h"
#include "core/base/state/voltage_table.h"

namespace rw {

struct DeviceState {
  RomDef current;         // the current device
  bool selected = false;  // a device has been made current
  DeviceSetup setup;      // its category row with the codes filled in
  // DAC code of the Vcc for reading ("5V     "); -1 while VC.CFG defines none.
  // Like the codes in setup, -1 must never reach the DAC.
  int16_t read_vcc_code = -1;
  std::array<RomDef, 2> scratch;  // catalogue lines are decoded into these
  RomDef backup;                  // used by the device editor
  VoltageTable voltages;
  std::string vc_path;                  // where VC.CFG was read from
  std::vector<int> disp_list;           // record numbers offered by the chooser (at most 100)
  int record_count = 0;                 // as read by the last romdef_count_get
  bool read_only_noted = false;         // the note on a read-only ROM.CFG was given
  CatalogueFile rom_cfg;                // ROM.CFG while a catalogue operation holds it open
  int category_count = kCategoryCount;  // categories offered by the device editor
  // The note on a read-only ROM.CFG while it waits for the message
  // window's first line (start-up).
  std::string read_only_note;
};

}  // namespace rw

// One row of traits per programming class: the routine that programs a
// location and what the board code, the operations and the simulated board
// do differently for the class. A new class is one row here and, when it
// programs in a new way, one routine.
#pragma once

#include "core/base/state/board_state.h"
#include "core/base/state/prog_class.h"

namespace rw {

// The lines that put a part of the class into its program state, in which
// a Vpp above Vcc makes a programming pulse (what the simulated part looks
// for): CE released (the CE/PGM pin high), CE active, the PGM pin (a latch
// bit) low with CE active, or CE active after one strobe of OE. None for
// the flash rows and the EEPROMs.
enum class PulseLines : uint8_t { none, ce_released, ce_active, pgm_pin, ce_after_oe_strobe };

struct ClassTraits {
  // Programs one location with pulses and read-back (rom_write1); nullptr
  // for a class without a routine of its own (algorithm_select then keeps
  // the one installed before).
  PulseAlgorithm routine = nullptr;
  // Writes 64-byte pages (page_write): the device sink, the hex editor and
  // the simulated part's write cycle.
  bool page_write = false;
  // "Erase rom" erases the part on the board (chip_erase).
  bool chip_erase = false;
  // Programming only takes bits from 1 to 0 (UV-EPROMs, OTP, flash): a Write
  // first checks that the part can take the image.
  bool clears_bits_only = false;
  // The middle address byte goes out with bit 7 replaced by bit 6 (the
  // socket wiring of the AT28C256 row).
  bool a14_on_bit15 = false;
  // UV-EPROMs and OTP parts (not the flash rows, not the EEPROMs): a unit
  // the image wants as FFh where the part reads FFh needs no pulse, so the
  // device writer gives it none unless the board wants its exact sequences
  // (Sequences::exact).
  bool blank_needs_no_pulse = false;
  // The EEPROMs show the end of their write cycle on DQ7 (data polling), and
  // a part with this trait also toggles DQ6 on each read during it: the
  // poll then also waits for DQ6 to stand still.
  bool toggle_bit = false;
  PulseLines pulse_lines = PulseLines::none;
  // The routine switches Vpp onto the OE/Vpp pin itself (power latch bit 4).
  bool vpp_on_oe_pin = false;
  // In programming mode (Vpp switched on) OE alone makes the part drive the
  // data bus, for the read-back after each pulse.
  bool oe_alone_reads = false;
  // What --list-devices shows of the class: its programming method and how
  // the part is erased.
  const char* method_text = "UV-EPROM or OTP";
  const char* erase_text = "UV light (an OTP part cannot be erased)";
  // What "Erase rom" posts once the chip erase has been sent (chip_erase).
  const char* erase_message = "";
};

// The traits of class c; a value outside the table gets a row with nothing
// set (no routine, no page writes, no erase).
const ClassTraits& class_traits(ProgClass c);

// True for a value of the category table's class column (0-7).
bool class_defined(ProgClass c);

}  // namespace rw

// The programming classes of the category table (its `alg` column, 0-7): how
// a kind of part is programmed. The numbers are those of the table.
#pragma once

#include <cstdint>

namespace rw {

enum class ProgClass : int16_t {
  ce_released = 0,  // 2716: CE held active, released for the pulse
  vpp_on_oe = 1,    // 2732, 27512, 27080 ...: Vpp on the OE/Vpp pin, CE pulsed
  pgm_pin = 2,      // 2764, 27128, 27010 ...: a separate PGM pin in the address latches
  ce_pulse = 3,     // 27256, 27040 ...: CE pulsed, verified with OE alone
  oe_strobe = 4,    // MBM274000/1: one OE strobe before a CE pulse
  flash = 5,        // 28F rows: no programming routine of their own
  at29_page = 6,    // AT29C256: page writes, software chip erase
  at28_page = 7,    // AT28C256: page writes, chip erase, A14 wiring quirk
};

}  // namespace rw

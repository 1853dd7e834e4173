// The primitive port sequences: address latches, data bus, power-down.
// They work on a BoardView (the latch copies, the port, the device row).
#pragma once

#include <cstdint>

#include "core/board/board_view.h"

namespace rw {

// Fills address bytes 0-2 from a device address and applies the category's
// strobe and hold bits (class 7 copies A14 to A15). No port access.
int addr_set(BoardView b, int32_t address);
// Writes address bytes 0-2 to the latches: the protocol writes all three,
// each followed by the control latch again. The fast sequences write only
// the latches whose value changes, and the control latch once, to clear the
// bus select.
int addr_out(BoardView b);
// Drives d0 (D0-D7) and d1 (D8-D15) on the device data bus.
int data_out(BoardView b, int16_t d0, int16_t d1);
// Clears the control and power latches.
int board_off(BoardView b);

// Writes the control latch from its copy.
void control_out(BoardView b);

// True when the board wants its protocol sequences without exception (no
// unit left unpulsed; Sequences::exact).
bool exact_sequences(BoardView b);
// True when the board is to be driven with the sequences made for speed
// (latch writes on change, EEPROM polling; Sequences::fast).
bool fast_sequences(BoardView b);

// The copies of what the address latches hold: forgotten (power-up,
// power-down), or told that a sequence wrote latch `index` (0-2) itself.
// Such a write reaches the latch only with the bus select clear in the
// control copy; otherwise it went to the PPI and the copy is forgotten, to
// be safe.
void forget_latches(BoardState& b);
void latch_written(BoardState& b, int index, uint8_t value);

}  // namespace rw

// The erase check of a window and the EEPROM chip erase.
#pragma once

#include <cstdint>

namespace rw {

struct Context;

// Erase check of byte addresses start..end-1 from power-up to power-down:
// reports every byte that is not FFh into err_count and stops at the tenth
// (-1, no elapsed time). Also -1 when the board cannot be powered or does not
// answer.
int erase_scan(Context& cx, int32_t start, int32_t end);

// The JEDEC six-cycle chip erase of the EEPROM categories (classes 6 and 7).
// Called in programming mode; ends with the board off (control latch 80h).
// Returns 0, or -1 when the board timer does not answer.
int chip_erase(Context& cx);

}  // namespace rw

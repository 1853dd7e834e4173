// How the hex editor reads and writes its target: the part in the socket
// or the buffer memory, a line of 16 bytes at a time and one byte at a time.
// Addresses are byte addresses; on a word-wide part byte address a is device
// address a / 2, the low byte (d0) when a is even, the high byte (d1) when odd.
#pragma once

#include <array>
#include <cstdint>

namespace rw {

struct Context;

using EditLine = std::array<int16_t, 16>;

// Reads the 16 bytes of the line that holds address, from the line's first
// byte (address with its low four bits cleared).
using EditReadFn = void (*)(Context& cx, EditLine& values, int32_t address);
// Writes one byte; the result tells whether the write went out (not whether
// the part took it).
using EditWriteFn = int (*)(Context& cx, int32_t address, int value);

// The part: the board must be powered up for reading. Each byte comes from
// the single-address read.
void rom_read_line(Context& cx, EditLine& values, int32_t address);
// The part: d0 and d1 already hold the byte (the other one -1, left as it
// is). The EEPROM classes 6 and 7 take it through the page write; for the
// others the board is powered down, powered for programming, the byte
// programmed with verify and retry, and the board powered for reading again.
// one_address is kept.
int rom_write_byte(Context& cx, int32_t address, int value);

// The buffer memory.
void mem_read_line(Context& cx, EditLine& values, int32_t address);
int mem_write_byte(Context& cx, int32_t address, int value);

}  // namespace rw

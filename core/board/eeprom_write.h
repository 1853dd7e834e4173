// Writing the EEPROM categories (classes 6 and 7): the byte routine behind
// the JEDEC software data protection, one bus write cycle, and the 64-byte
// page write.
#pragma once

#include <cstdint>

namespace rw {

struct Context;

// The class 6 and 7 PulseAlgorithm (n is ignored): unlock AA/55/A0 at
// 5555h/2AAAh, write d0 (d1 on D8-D15) at the address on the latches, wait
// for the write cycle, read back.
int pulse_eeprom(Context& cx, int16_t& b0, int16_t& b1, int16_t n);

// One write-enable-controlled bus write of `byte` at device address `address`.
int eep_byte_cycle(Context& cx, int32_t address, uint8_t byte);

// Writes count (1-64) units into the page that holds device address
// `address` (the callers pass the job's one_address), from there on: a unit
// 0-255 replaces the byte, -1 keeps what the device holds. The caller keeps
// (address AND 3Fh) + count <= 64. The whole page is read, merged and
// rewritten after the unlock; address is left at the start of the next
// page. Returns 0, or -1 when the board timer does not answer. There is no
// read-back check: the verify pass finds bad bytes.
int page_write(Context& cx, int32_t& address, const int16_t* units, int count);

// The second half of page_write for a page whose 64 bytes are all known:
// unlock, load the bytes into the page that holds `address`, wait one
// period of pulse_code for the write cycle. Leaves address at the start of
// the next page. Returns 0, or -1 when the board timer does not answer.
int page_program(Context& cx, int32_t& address, const uint8_t* page);

}  // namespace rw

// Writing the EEPROM categories (classes 6 and 7): the byte routine behind
// the JEDEC software data protection, one bus write cycle, and the 64-byte
// page write.
#pragma once

#include <cstdint>

namespace rw {

struct Context;

// The class 6 and 7 PulseAlgorithm (n is ignored): unlock AA/55/A0 at
// 5555h/2AAAh, write d0 (d1 on D8-D15) at the address on the latches, wait
// for the write cycle (one whole period of timer code 30h; with the fast
// sequences until the part ends it, at most that period), read back.
int pulse_eeprom(Context& cx, int16_t& b0, int16_t& b1, int16_t n);

// One write-enable-controlled bus write of `byte` at device address `address`.
int eep_byte_cycle(Context& cx, int32_t address, uint8_t byte);

// Writes count (1-64) units into the page that holds device address
// `address` (the callers pass the job's one_address), from there on: a unit
// 0-255 replaces the byte, -1 keeps what the device holds. The caller keeps
// (address AND 3Fh) + count <= 64. The whole page is read, merged and
// rewritten after the unlock; address is left at the start of the next
// page. Returns 0, or -1 when the board timer does not answer or the write
// cycle did not end in time (page_program). There is no read-back check:
// the verify pass finds bad bytes.
int page_write(Context& cx, int32_t& address, const int16_t* units, int count);

// The second half of page_write for a page whose 64 bytes are all known:
// unlock, load the bytes into the page that holds `address`, wait for the
// write cycle: one whole period of pulse_code (the longest write cycle), or
// with the fast sequences until the part ends it (await_write_cycle, at most
// that period). Leaves address at the start of the next
// page. Returns 0, or -1 when the board timer does not answer, or after
// reporting the page's last byte as not written when the cycle had not
// ended by the end of the period.
int page_program(Context& cx, int32_t& address, const uint8_t* page);

// After the last byte of a load (the latches still hold its address):
// waits out the byte-load time, then polls the location with read cycles
// until DQ7 shows the true bit 7 of `last`, the byte written there, and, on
// a part with the toggle bit, DQ6 no longer toggles, for at most one period
// of timer code `bound`. status is the last byte read. 0 when the cycle
// ended, 1 when the period ran out first, -1 when the board timer does not
// answer.
int await_write_cycle(Context& cx, uint8_t bound, uint8_t last, uint8_t& status);

}  // namespace rw

// JEDEC software data protection of the simulated EEPROMs (29C256, 28C256):
// a byte or page write is taken only after AA/55/A0 at 5555h/2AAAh; the
// bytes of one 64-byte page are loaded and written together once no byte
// has come for the byte-load time; AA/55/80/AA/55/10 erases the chip. A
// write without the unlock changes nothing.
#pragma once

#include <array>
#include <cstdint>

#include "platform/sim_part.h"

namespace rw {

class SimEeprom {
 public:
  // One bus write cycle at a device address, at virtual time now_ns.
  void cycle(SimPart& part, int32_t address, uint8_t data, int64_t now_ns);
  // The byte-load time passes: the loaded page is written.
  void elapse(SimPart& part, int64_t now_ns) {
    if (loaded_ != 0 && now_ns - last_load_ns_ >= kByteLoadNs) commit(part);
  }
  // A read or a power-down ends the load at once.
  void settle(SimPart& part) {
    if (loaded_ != 0) commit(part);
  }
  void reset() {
    state_ = State::locked;
    loaded_ = 0;
  }
  uint64_t bytes_written() const { return bytes_written_; }

  static constexpr int64_t kByteLoadNs = 100'000;

 private:
  enum class State { locked, unlock1, unlock2, loading, erase1, erase2, erase3 };
  void commit(SimPart& part);

  State state_ = State::locked;
  int32_t page_ = 0;
  uint64_t loaded_ = 0;  // bit i: byte i of the page is loaded
  std::array<uint8_t, 64> page_bytes_{};
  int64_t last_load_ns_ = 0;
  uint64_t bytes_written_ = 0;
};

}  // namespace rw

/*
 * Follows the unlock sequence one bus write at a time and collects page bytes in a buffer. The
 * cells change only in commit, reached through elapse or settle, or at the last step of the chip
 * erase. A wrong byte during an unlock returns to locked.
 */
#include "platform/sim_eeprom.h"

namespace rw {

void SimEeprom::cycle(SimPart& part, int32_t address, uint8_t data, int64_t now_ns) {
  const bool at5555 = address == 0x5555;
  const bool at2aaa = address == 0x2AAA;
  switch (state_) {
    case State::locked:
      if (at5555 && data == 0xAA) state_ = State::unlock1;
      break;
    case State::unlock1:
      state_ = at2aaa && data == 0x55 ? State::unlock2 : State::locked;
      break;
    case State::unlock2:
      if (at5555 && data == 0xA0) {
        state_ = State::loading;
        loaded_ = 0;
      } else {
        state_ = at5555 && data == 0x80 ? State::erase1 : State::locked;
      }
      break;
    case State::loading:
      // The first byte fixes the page: 1234h gives page 1200h, index 34h. Bytes for another page
      // are ignored and do not prolong the load time.
      if (loaded_ == 0) page_ = address & ~0x3F;
      if ((address & ~0x3F) == page_) {
        page_bytes_[static_cast<std::size_t>(address & 0x3F)] = data;
        loaded_ |= uint64_t{1} << (address & 0x3F);
        last_load_ns_ = now_ns;
      }
      break;
    case State::erase1:
      state_ = at5555 && data == 0xAA ? State::erase2 : State::locked;
      break;
    case State::erase2:
      state_ = at2aaa && data == 0x55 ? State::erase3 : State::locked;
      break;
    case State::erase3:
      if (at5555 && data == 0x10) part.erase_all();
      state_ = State::locked;
      break;
  }
}

// Writes only the bytes whose bit is set, then locks, so the next page needs a new unlock.
void SimEeprom::commit(SimPart& part) {
  for (int i = 0; i < 64; ++i) {
    if (loaded_ & (uint64_t{1} << i)) {
      part.store(page_ + i, page_bytes_[static_cast<std::size_t>(i)]);
      ++bytes_written_;
    }
  }
  loaded_ = 0;
  state_ = State::locked;
}

}  // namespace rw

/*
 * Steps a command state machine with each bus write and moves a page load through to the cells.
 * Time is settled lazily: nothing happens until advance is given the current time, which first
 * closes an expired load, then stores a finished cycle. A load gathers bytes in page_bytes_ and
 * the loaded_ mask, start_cycle copies them into the cycle_ fields, and commit writes those to the
 * part. The const status methods settle nothing, so advance has to run before them.
 */
#include "platform/sim/sim_eeprom.h"

#include <cstdint>

namespace rw {

bool SimEeprom::cycle(SimPart& part, int32_t address, uint8_t data, int64_t now_ns) {
  advance(part, now_ns);
  if (busy(now_ns)) return false;
  const bool at5555 = address == 0x5555;
  const bool at2aaa = address == 0x2AAA;
  switch (state_) {
    case State::locked:
      if (at5555 && data == 0xAA) state_ = State::unlock1;
      break;
    case State::unlock1:
      // A wrong address or byte relocks and is not looked at again as a new start: a second AA at
      // 5555h here also locks.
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
      // The first byte fixes the page: address 1234h gives page 1200h and bit 34h of the mask. A
      // later byte for another page is dropped and does not restart the byte-load time.
      if (loaded_ == 0) page_ = address & ~0x3F;
      if ((address & ~0x3F) == page_) {
        page_bytes_[static_cast<std::size_t>(address & 0x3F)] = data;
        loaded_ |= uint64_t{1} << (address & 0x3F);
        last_load_ns_ = now_ns;
        last_byte_ = data;
        last_address_ = address;
      }
      break;
    case State::erase1:
      state_ = at5555 && data == 0xAA ? State::erase2 : State::locked;
      break;
    case State::erase2:
      state_ = at2aaa && data == 0x55 ? State::erase3 : State::locked;
      break;
    case State::erase3:
      state_ = State::locked;
      if (at5555 && data == 0x10) start_cycle(part, now_ns, true);
      break;
  }
  return true;
}

void SimEeprom::advance(SimPart& part, int64_t now_ns) {
  if (loaded_ != 0 && now_ns - last_load_ns_ >= kByteLoadNs) {
    // The cycle is dated from when the load expired, not from this call, so its end does not
    // depend on how late advance runs. After a long gap both steps happen in one call.
    start_cycle(part, last_load_ns_ + kByteLoadNs, false);
  }
  if (writing_ && now_ns >= cycle_end_ns_) commit(part);
}

void SimEeprom::start_cycle(SimPart& part, int64_t start_ns, bool erase) {
  writing_ = true;
  erasing_ = erase;
  cycle_end_ns_ = start_ns + part.sheet().write_cycle_ns;
  cycle_page_ = page_;
  cycle_loaded_ = erase ? 0 : loaded_;
  cycle_bytes_ = page_bytes_;
  if (erase) last_address_ = -1;  // no byte to poll at
  // Clearing the mask ends the load, so it has to come after the copy into cycle_loaded_ above.
  loaded_ = 0;
  state_ = State::locked;
  ++write_cycles_;
}

void SimEeprom::commit(SimPart& part) {
  writing_ = false;
  if (erasing_) {
    part.erase_all();
    return;
  }
  const bool sector = part.sheet().sector != 0;
  if (sector && cycle_loaded_ != ~uint64_t{0}) {
    ++partial_sectors_;
    partial_sector_ = cycle_page_;
  }
  for (int i = 0; i < 64; ++i) {
    const bool loaded = (cycle_loaded_ & (uint64_t{1} << i)) != 0;
    if (loaded || sector) {
      part.store(cycle_page_ + i,
                 loaded ? cycle_bytes_[static_cast<std::size_t>(i)] : uint8_t{0xFF});
      ++bytes_written_;
    }
  }
}

int64_t SimEeprom::next_change_ns(const SimPart& part, int64_t now_ns) const {
  if (loaded_ != 0) return last_load_ns_ + kByteLoadNs + part.sheet().write_cycle_ns;
  // Where DQ7 settles ahead of the end, a poll is let see it.
  const int64_t settles = cycle_end_ns_ - kDq7LeadNs;
  // Returning the earlier moment lets a caller that jumps to the next change stop while DQ7 is
  // already true and DQ6 still toggles.
  if (writing_ && dq7_early_ && part.sheet().toggle_bit && now_ns < settles) return settles;
  if (writing_) return cycle_end_ns_;
  return INT64_MAX;
}

void SimEeprom::read_cycle(const SimPart& part, int64_t now_ns) {
  if (busy(now_ns) && part.sheet().toggle_bit) toggle_ = !toggle_;
}

uint8_t SimEeprom::status_read(const SimPart& part, int64_t now_ns) const {
  const bool toggles = part.sheet().toggle_bit;
  const uint8_t dq6 = toggles ? (toggle_ ? 0x40 : 0) : (last_byte_ & 0x40);
  const bool dq7_true = dq7_early_ && toggles && now_ns >= cycle_end_ns_ - kDq7LeadNs;
  // With 80h as the last byte, bit 7 reads 0 until the data turns true, then 1.
  const uint8_t dq7 = dq7_true ? (last_byte_ & 0x80) : (~last_byte_ & 0x80);
  return static_cast<uint8_t>(dq7 | dq6 | (last_byte_ & 0x3F));
}

bool SimEeprom::power_off(SimPart& part, int64_t now_ns) {
  advance(part, now_ns);
  const bool loading = loaded_ != 0;
  // Turning an open load into a cycle lets the code below spoil both cases alike. A cycle already
  // over was stored by advance and stays intact.
  if (loading) start_cycle(part, now_ns, false);
  reset();
  if (!writing_) return false;
  writing_ = false;
  if (erasing_) {
    for (int32_t a = 0; a < static_cast<int32_t>(part.contents().size()); ++a) {
      part.store(a, part.random_byte());
    }
    return true;
  }
  const bool sector = part.sheet().sector != 0;
  for (int i = 0; i < 64; ++i) {
    if (sector || (cycle_loaded_ & (uint64_t{1} << i)))
      part.store(cycle_page_ + i, part.random_byte());
  }
  return true;
}

}  // namespace rw

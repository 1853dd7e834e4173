/*
 * Holds the part's cells as bytes and applies pulses, EEPROM writes and erasure to them. A word
 * part keeps its low byte at the even and its high byte at the odd address. Changes set the dirty
 * flag, which tells the board to save the image.
 */
#include "platform/sim_part.h"

namespace rw {

std::size_t SimPart::size_for(const RomCategory& category) {
  // A max_ad of 7FFFh gives 8000h bytes, or 10000h for a word part.
  return (static_cast<std::size_t>(category.max_ad) + 1) << (category.width == 1 ? 1 : 0);
}

bool SimPart::same_part(const RomCategory& category) const {
  return inserted() && width_ == (category.width == 1 ? 1 : 0) && cells_.size() == size_for(category);
}

void SimPart::insert(const RomCategory& category, std::vector<uint8_t> contents,
                     const SimSettings& faults) {
  alg_ = static_cast<int>(category.alg);
  width_ = category.width == 1 ? 1 : 0;
  max_ad_ = category.max_ad;
  cells_ = std::move(contents);
  stuck_.clear();
  weak_.clear();
  const auto size = static_cast<int64_t>(cells_.size());
  // Faults beyond the end of this part are left out.
  for (const SimStuckCell& s : faults.stuck) {
    if (s.address < size) stuck_.push_back(s);
  }
  for (const SimWeakCell& w : faults.weak) {
    if (w.address < size) weak_.push_back({w.address, w.pulses, 0});
  }
  dirty_ = false;
}

// A stuck value hides the cell on reads only; contents() still returns what was stored.
uint8_t SimPart::cell(int32_t byte_address) const {
  for (const SimStuckCell& s : stuck_) {
    if (s.address == byte_address) return s.value;
  }
  return cells_[static_cast<std::size_t>(byte_address)];
}

void SimPart::program(int32_t byte_address, uint8_t value) {
  for (Weak& w : weak_) {
    // With needed = 3, the first two pulses do nothing and the third programs.
    if (w.address == byte_address && ++w.got < w.needed) return;
  }
  uint8_t& c = cells_[static_cast<std::size_t>(byte_address)];
  // F0h programmed with 3Ch gives 30h.
  const uint8_t after = static_cast<uint8_t>(c & value);  // only 1 -> 0
  if (after != c) {
    c = after;
    dirty_ = true;
  }
}

void SimPart::pulse(int32_t address, uint8_t low, uint8_t high) {
  if (width_ == 1) {
    program(address << 1, low);
    program((address << 1) | 1, high);
  } else {
    program(address, low);
  }
}

void SimPart::store(int32_t byte_address, uint8_t value) {
  if (byte_address < 0 || static_cast<std::size_t>(byte_address) >= cells_.size()) return;
  uint8_t& c = cells_[static_cast<std::size_t>(byte_address)];
  if (c != value) {
    c = value;
    dirty_ = true;
  }
}

void SimPart::erase_all() {
  for (uint8_t& c : cells_) {
    if (c != 0xFF) {
      c = 0xFF;
      dirty_ = true;
    }
  }
}

}  // namespace rw

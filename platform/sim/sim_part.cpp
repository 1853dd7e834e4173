/*
 * Models the cells of a part as a byte array, with faults laid over it. Programming pulses add up
 * time per byte until the byte's own need is met and then only clear bits, whereas store and
 * erase_all set contents directly. dirty_ is raised only when a cell's value really changes.
 */
#include "platform/sim/sim_part.h"

#include <algorithm>
#include <cmath>

namespace rw {

namespace {

// A well-mixed 32-bit hash of a byte address and the seed.
uint32_t mix(uint32_t x, uint32_t seed) {
  x ^= seed * 0x9E3779B9u;
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

}  // namespace

// max_ad is the highest address, hence the + 1; a word-wide part has two bytes at each: 7FFFh
// gives 32768 bytes, or 65536 when width is 1.
std::size_t SimPart::size_for(const RomCategory& category) {
  return (static_cast<std::size_t>(category.max_ad) + 1) << (category.width == 1 ? 1 : 0);
}

bool SimPart::same_part(const RomCategory& category) const {
  return inserted() && width_ == (category.width == 1 ? 1 : 0) &&
         cells_.size() == size_for(category);
}

void SimPart::insert(const RomCategory& category, std::vector<uint8_t> contents,
                     const SimSettings& faults, int part) {
  traits_ = &class_traits(category.alg);
  width_ = category.width == 1 ? 1 : 0;
  max_ad_ = category.max_ad;
  sheet_ = &part_datasheet(category.sheet);
  seed_ = faults.seed;
  // Restarting the noise from the seed makes a run with the same settings repeat the same random
  // bytes.
  noise_ = faults.seed;
  cells_ = std::move(contents);
  pulse_us_.clear();
  stuck_.clear();
  weak_.clear();
  damaged_ = false;
  const auto size = static_cast<int64_t>(cells_.size());
  for (const SimStuckCell& s : faults.stuck) {
    // Part 0 in the setting puts the stuck cell in every part; addresses beyond this part are
    // skipped.
    if (s.address < size && (s.part == 0 || s.part == part)) stuck_.push_back(s);
  }
  for (const SimWeakCell& w : faults.weak) {
    if (w.address < size) weak_.push_back({w.address, w.pulses, 0});
  }
  dirty_ = false;
}

uint8_t SimPart::cell(int32_t byte_address) const {
  // A stuck value only masks the read; the array underneath keeps what was written to it.
  for (const SimStuckCell& s : stuck_) {
    if (s.address == byte_address) return s.value;
  }
  return cells_[static_cast<std::size_t>(byte_address)];
}

uint8_t SimPart::random_byte() {
  noise_ = noise_ * 6364136223846793005ULL + 1442695040888963407ULL;
  return static_cast<uint8_t>(noise_ >> 56);
}

// The need comes from a hash of address and seed, so a byte keeps the same need from pulse to
// pulse; the + 1 on the span makes need_max_ns reachable.
int64_t SimPart::need_ns(int32_t byte_address, int32_t vpp_mv) const {
  const PartDatasheet& d = *sheet_;
  const int64_t span = d.need_max_ns - d.need_min_ns;
  int64_t need =
      d.need_min_ns + static_cast<int64_t>(mix(static_cast<uint32_t>(byte_address), seed_) %
                                           static_cast<uint32_t>(span + 1));
  // Twice the time for every 250 mV below the nominal Vpp, half above it.
  const double factor = std::exp2(static_cast<double>(d.vpp_nominal_mv - vpp_mv) / 250.0);
  return static_cast<int64_t>(static_cast<double>(need) * factor);
}

void SimPart::program(int32_t byte_address, uint8_t value, int64_t length, int32_t vpp_mv) {
  if (pulse_us_.empty()) pulse_us_.assign(cells_.size(), 0);
  uint32_t& got = pulse_us_[static_cast<std::size_t>(byte_address)];
  // Time is kept in whole microseconds and stops at the 32-bit maximum instead of wrapping, which
  // would make a long-pulsed byte look fresh.
  const int64_t total = std::min<int64_t>(int64_t{got} + length / 1000, UINT32_MAX);
  got = static_cast<uint32_t>(total);
  for (Weak& w : weak_) {
    // A weak cell needing 3 pulses ignores the first two and can take the third. The time of the
    // ignored pulses has already been added.
    if (w.address == byte_address && ++w.got < w.needed) return;
  }
  if (total * 1000 < need_ns(byte_address, vpp_mv)) return;
  uint8_t& c = cells_[static_cast<std::size_t>(byte_address)];
  // F0h programmed with 3Ch leaves 30h: bits already 0 stay 0 until an erase.
  const uint8_t after = static_cast<uint8_t>(c & value);  // only 1 -> 0
  if (after != c) {
    c = after;
    dirty_ = true;
  }
}

void SimPart::pulse(int32_t address, uint8_t low, uint8_t high, int64_t length, int32_t vpp_mv) {
  if (width_ == 1) {
    // Word address 10h covers bytes 20h (low) and 21h (high), each with its own time and need.
    program(address << 1, low, length, vpp_mv);
    program((address << 1) | 1, high, length, vpp_mv);
  } else {
    program(address, low, length, vpp_mv);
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
  // Forgetting the collected time makes each byte need its full programming time again after the
  // erase.
  pulse_us_.clear();
  for (uint8_t& c : cells_) {
    if (c != 0xFF) {
      c = 0xFF;
      dirty_ = true;
    }
  }
}

}  // namespace rw

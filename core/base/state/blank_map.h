// The bytes of the part that read FFh in a Write's check before programming,
// one bit per device byte address. The device writer gives no pulse to a unit
// that the image wants as FFh where this map says the part reads FFh; the
// verify pass still reads and compares it. Empty (knowing nothing) outside
// the Write that filled it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rw {

class BlankMap {
 public:
  // Forgets everything (and gives the memory back).
  void clear() { std::vector<uint64_t>().swap(bits_); }
  bool empty() const { return bits_.empty(); }

  // What the part read at a byte address: FFh (blank) or not.
  void note(int32_t byte_address, bool blank) {
    if (byte_address < 0) return;
    const auto word = static_cast<std::size_t>(byte_address) / 64;
    if (word >= bits_.size()) bits_.resize(word + 1, 0);
    const uint64_t bit = uint64_t{1} << (byte_address % 64);
    bits_[word] = blank ? (bits_[word] | bit) : (bits_[word] & ~bit);
  }
  // True only for a byte the check read as FFh.
  bool blank(int32_t byte_address) const {
    if (byte_address < 0) return false;
    const auto word = static_cast<std::size_t>(byte_address) / 64;
    return word < bits_.size() && ((bits_[word] >> (byte_address % 64)) & 1) != 0;
  }

 private:
  std::vector<uint64_t> bits_;
};

}  // namespace rw

// What the compares of one operation saw: the data the image wants at each
// sink address a compare reached, the differences it found (what the part
// or the buffer read where the image wanted another byte) and, for a mode
// that takes one lane of the image, what the image's lanes hold there. A
// diagnosis of the differences reads it when the operation has failed; it
// holds only what the runs read anyway. Off (recording nothing) outside an
// operation that compares.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace rw {

// One difference at a sink byte address.
struct ReadDifference {
  int32_t address = 0;
  uint8_t wanted = 0;
  uint8_t read = 0;
};

class CompareLog {
 public:
  // Differences kept at most; the first ones are enough to tell a line.
  static constexpr std::size_t kMaxDifferences = 4096;

  void start() {
    clear();
    on_ = true;
  }
  void clear() {
    on_ = false;
    std::vector<int16_t>().swap(wanted_);
    std::vector<std::array<int16_t, 4>>().swap(lanes_);
    differences_.clear();
  }
  bool on() const { return on_; }

  // A compare at byte address `address`: the image wanted `wanted` and the
  // medium read `read`. A later read of the same address replaces an
  // earlier one (the verify pass after the programming pass).
  void note(int32_t address, uint8_t wanted, uint8_t read) {
    if (!on_ || address < 0) return;
    note_wanted(address, wanted);
    if (wanted == read) {
      differences_.erase(address);
    } else if (differences_.size() < kMaxDifferences || differences_.count(address) != 0) {
      differences_[address] = {address, wanted, read};
    }
  }
  // The image's byte at `address`, seen by a pass that compared nothing.
  void note_wanted(int32_t address, uint8_t wanted) {
    if (!on_ || address < 0) return;
    const auto at = static_cast<std::size_t>(address);
    if (at >= wanted_.size()) wanted_.resize(at + 1, -1);
    wanted_[at] = wanted;
  }
  // The bytes of the image's lanes (-1: none) from which `address` took one.
  void note_lanes(int32_t address, const std::array<int16_t, 4>& lanes) {
    if (!on_ || address < 0) return;
    const auto at = static_cast<std::size_t>(address);
    if (at >= lanes_.size()) lanes_.resize(at + 1, {-1, -1, -1, -1});
    lanes_[at] = lanes;
  }

  // -1 where no pass saw the image's byte.
  int wanted(int32_t address) const {
    const auto at = static_cast<std::size_t>(address);
    return address >= 0 && at < wanted_.size() ? wanted_[at] : -1;
  }
  int lane(int lane_index, int32_t address) const {
    const auto at = static_cast<std::size_t>(address);
    if (address < 0 || at >= lanes_.size() || lane_index < 0 || lane_index > 3) return -1;
    return lanes_[at][static_cast<std::size_t>(lane_index)];
  }
  std::size_t difference_count() const { return differences_.size(); }
  std::vector<ReadDifference> differences() const {
    std::vector<ReadDifference> out;
    out.reserve(differences_.size());
    for (const auto& [address, d] : differences_) out.push_back(d);
    return out;
  }

 private:
  bool on_ = false;
  std::vector<int16_t> wanted_;
  std::vector<std::array<int16_t, 4>> lanes_;
  std::map<int32_t, ReadDifference> differences_;
};

}  // namespace rw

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
  void start() {
    clear();
    on_ = true;
  }
  void clear() {
    on_ = false;
    std::vector<int16_t>().swap(wanted_);
    std::vector<int16_t>().swap(read_);
    std::vector<bool>().swap(programmed_);
    any_programmed_ = false;
    std::vector<std::array<int16_t, 4>>().swap(lanes_);
  }
  bool on() const { return on_; }

  // A compare at byte address `address`: the image wanted `wanted` and the
  // medium read `read`. A later read of the same address replaces an
  // earlier one (the verify pass after the programming pass).
  void note(int32_t address, uint8_t wanted, uint8_t read) {
    if (!on_ || address < 0) return;
    note_wanted(address, wanted);
    read_[static_cast<std::size_t>(address)] = read;
  }
  // The image's byte at `address`, seen by a pass that compared nothing.
  void note_wanted(int32_t address, uint8_t wanted) {
    if (!on_ || address < 0) return;
    const auto at = static_cast<std::size_t>(address);
    if (at >= wanted_.size()) {
      wanted_.resize(at + 1, -1);
      read_.resize(at + 1, -1);
    }
    wanted_[at] = wanted;
  }
  // The programming pass reached `address` (with the image's byte). Once a
  // pass has programmed, a cell it never reached (it stopped at its second
  // failed address) tells only where it reads 0 and the image wants 1: a
  // blank cell there reads 1 in every bit, whatever the lines do.
  void note_programmed(int32_t address, uint8_t wanted) {
    if (!on_ || address < 0) return;
    note_wanted(address, wanted);
    const auto at = static_cast<std::size_t>(address);
    if (at >= programmed_.size()) programmed_.resize(at + 1, false);
    programmed_[at] = true;
    any_programmed_ = true;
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
  // The differences of the last read of each address, in address order.
  std::vector<ReadDifference> differences() const {
    std::vector<ReadDifference> out;
    for (std::size_t at = 0; at < read_.size(); ++at) {
      const int read = telling_read(at);
      if (read < 0 || read == wanted_[at]) continue;
      out.push_back({static_cast<int32_t>(at), static_cast<uint8_t>(wanted_[at]),
                     static_cast<uint8_t>(read)});
    }
    return out;
  }
  bool any_difference() const {
    for (std::size_t at = 0; at < read_.size(); ++at)
      if (const int read = telling_read(at); read >= 0 && read != wanted_[at]) return true;
    return false;
  }

 private:
  // What the read at `at` tells of the lines (-1: nothing read).
  int telling_read(std::size_t at) const {
    const int read = read_[at];
    if (read < 0 || !any_programmed_ || (at < programmed_.size() && programmed_[at])) return read;
    return read & wanted_[at];
  }

  bool on_ = false;
  std::vector<int16_t> wanted_;  // by byte address; -1: not seen
  std::vector<int16_t> read_;    // by byte address; -1: not read
  std::vector<std::array<int16_t, 4>> lanes_;
  std::vector<bool> programmed_;  // by byte address: the programming pass reached it
  bool any_programmed_ = false;
};

}  // namespace rw

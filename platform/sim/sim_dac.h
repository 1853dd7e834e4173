// The simulated serial DAC: a 12-bit shift register clocked on the rising
// edge of port C bit 3 with the data of bit 2, taken into one of 16 channel
// registers on the load strobe. The first four bits are the channel (least
// significant first), the last eight the value (most significant first).
#pragma once

#include <array>
#include <cstdint>

#include "core/board/board_ports.h"

namespace rw {

class SimDac {
 public:
  void lines(uint8_t port_c) {
    const bool clock = (port_c & kDacClock) != 0;
    if (clock && !clock_) {
      const int data = (port_c & kDacData) != 0 ? 1 : 0;
      shift_ = static_cast<uint16_t>(((shift_ << 1) | data) & 0x0FFF);
      ++bits_;
    }
    clock_ = clock;
  }
  // Takes the shifted word; returns its channel.
  int load() {
    int channel = 0;
    for (int i = 0; i < 4; ++i) channel |= ((shift_ >> (11 - i)) & 1) << i;
    code_[static_cast<std::size_t>(channel)] = static_cast<uint8_t>(shift_ & 0xFF);
    last_bits_ = bits_;
    bits_ = 0;
    return channel;
  }
  uint8_t code(int channel) const { return code_[static_cast<std::size_t>(channel & 15)]; }
  // Clock edges seen before the last load (12 for a well-formed word).
  int last_word_bits() const { return last_bits_; }

 private:
  uint16_t shift_ = 0;
  int bits_ = 0;
  int last_bits_ = 0;
  bool clock_ = false;
  std::array<uint8_t, 16> code_{};
};

}  // namespace rw

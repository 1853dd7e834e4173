// The simulated board's 8255 parallel interface: ports A, B, C and the mode
// register. A mode word sets the direction of each port (and, as on the
// chip, clears the output latches); a word with bit 7 clear sets or clears
// one bit of port C.
#pragma once

#include <array>
#include <cstdint>

#include "core/board/board_ports.h"

namespace rw {

class SimPpi {
 public:
  void control(uint8_t word) {
    if (word & kPpiModeSet) {
      a_in_ = (word & kPpiAIn) != 0;
      c_high_in_ = (word & kPpiCHighIn) != 0;
      b_in_ = (word & kPpiBIn) != 0;
      c_low_in_ = (word & kPpiCLowIn) != 0;
      latch_ = {0, 0, 0};
    } else {
      const uint8_t bit = static_cast<uint8_t>(1u << ((word >> 1) & 7));
      latch_[2] = (word & 1) ? static_cast<uint8_t>(latch_[2] | bit)
                             : static_cast<uint8_t>(latch_[2] & ~bit);
    }
  }
  void write(int port, uint8_t value) { latch_[static_cast<std::size_t>(port)] = value; }

  bool drives_a() const { return !a_in_; }
  bool drives_b() const { return !b_in_; }
  uint8_t latch(int port) const { return latch_[static_cast<std::size_t>(port)]; }

  // The level of the port C pins the PPI drives (input halves read high).
  uint8_t port_c_pins() const {
    return static_cast<uint8_t>((c_high_in_ ? 0xF0 : (latch_[2] & 0xF0)) |
                                (c_low_in_ ? 0x0F : (latch_[2] & 0x0F)));
  }
  // The DAC lines: port C bits 0-3 as driven (an input half drives nothing).
  uint8_t port_c_low_driven() const {
    return c_low_in_ ? uint8_t{0} : static_cast<uint8_t>(latch_[2] & 0x0F);
  }
  // A read of port A or B: the bus when the port is an input, else its latch.
  uint8_t read(int port, uint8_t bus) const {
    const bool input = port == 0 ? a_in_ : b_in_;
    return input ? bus : latch(port);
  }

 private:
  // After reset every port is an input.
  bool a_in_ = true;
  bool b_in_ = true;
  bool c_high_in_ = true;
  bool c_low_in_ = true;
  std::array<uint8_t, 3> latch_{0, 0, 0};
};

}  // namespace rw

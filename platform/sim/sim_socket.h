// The socket between the board and the part, with the wiring faults of the
// settings (SimLineFault): data lines held at a level or crossed, address
// lines held, pins left open. The faults name the part's lines and pins;
// the part's pin map (its data sheet row) says which line a pin carries and
// which lines the part has. Every access goes through the socket: the
// address the part sees, the data a programming pulse or a write gives its
// pins, and the data the board reads back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/board/part_datasheet.h"
#include "core/board/pins/socket_pin_maps.h"
#include "platform/sim/sim_settings.h"

namespace rw {

class SimSocket {
 public:
  SimSocket();
  // Wires the faults for a part of this row (`category`, its name for the
  // words). Returns why they cannot be: the first fault that names a line
  // the part does not have, a pin its package lacks, or a supply or
  // control pin left open; the socket is then left sound.
  std::string wire(const std::vector<SimLineFault>& faults, const PartDatasheet& sheet,
                   std::string_view category);

  // The device address the part sees when the board puts `a` on its lines.
  int32_t address(int32_t a) const { return (a & address_keep_) | address_set_; }
  // Whether the data lines run straight (no data fault).
  bool data_sound() const { return data_sound_; }
  // What the part's data pins get when the board drives `driven` (D0-D15).
  uint16_t to_part(uint16_t driven) const;
  // What the board reads when the part drives `driven` on its pins.
  uint16_t to_board(uint16_t driven) const;

 private:
  int32_t address_keep_ = -1;
  int32_t address_set_ = 0;
  uint16_t data_keep_ = 0xFFFF;  // at the part's pins
  uint16_t data_set_ = 0;
  std::array<uint8_t, 16> part_line_{};  // the board's Di meets the part's D(part_line_[i])
  bool data_sound_ = true;
  bool crossed_ = false;  // a pair of data lines swapped
};

}  // namespace rw

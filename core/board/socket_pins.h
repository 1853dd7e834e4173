// Where the lines of a part meet the pins of its socket (the DIP package,
// pin 1 at the notch, counted down the left side and up the right). A
// diagnosis of verify differences names the pin behind a line; the
// simulated board's pin faults find the line behind a pin.
#pragma once

#include <cstdint>

namespace rw {

struct SocketPinMap {
  uint8_t pin_count;    // 24, 28, 32 or 40
  uint8_t data[16];     // pin of D0..D15; 0: the part has no such line
  uint8_t address[20];  // pin of A0..A19; 0: the part has no such line
};

}  // namespace rw

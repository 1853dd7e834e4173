// The pin maps of the part families and the line behind a pin (the record
// itself: core/board/socket_pins.h).
#pragma once

#include <cstdint>

#include "core/board/socket_pins.h"

namespace rw {

// The line behind a pin of the socket.
enum class PinRole : uint8_t {
  absent,   // the package has no such pin
  other,    // a supply or control pin (Vcc, GND, Vpp, CE, OE, PGM, WE) or one left unconnected
  data,     // D<line>
  address,  // A<line>
};
struct PinLine {
  PinRole role = PinRole::absent;
  int line = -1;  // the data or address line; -1 for the other roles
};
PinLine line_at_pin(const SocketPinMap& map, int pin);

// The JEDEC DIP pinouts of the families the category rows stand for
// (socket_pin_maps.cpp). The families of a package differ only in the pins
// that carry their highest address lines: on a 28-pin part pin 1 is Vpp
// (2764-27256), A15 (27512) or A14 (28C256), pin 26 is unconnected (2764)
// or A13, pin 27 is PGM (2764, 27128), A14 (27256, 27512) or WE (28C256).
extern const SocketPinMap kPins2716;     // 24 pins, A0-A10
extern const SocketPinMap kPins2732;     // 24 pins, A0-A11 (A11 on pin 21)
extern const SocketPinMap kPins2764;     // 28 pins, A0-A12
extern const SocketPinMap kPins27128;    // 28 pins, A0-A13
extern const SocketPinMap kPins27256;    // 28 pins, A0-A14
extern const SocketPinMap kPins27512;    // 28 pins, A0-A15 (A15 on pin 1)
extern const SocketPinMap kPins28C256;   // 28 pins, A0-A14 (A14 on pin 1, WE on 27)
extern const SocketPinMap kPins27C010;   // 32 pins, A0-A16
extern const SocketPinMap kPins27C020;   // 32 pins, A0-A17
extern const SocketPinMap kPins27C040;   // 32 pins, A0-A18 (A18 on pin 31)
extern const SocketPinMap kPins27C080;   // 32 pins, A0-A19 (A19 on pin 1)
extern const SocketPinMap kPins28F256;   // 32 pins, A0-A14
extern const SocketPinMap kPins28F512;   // 32 pins, A0-A15
extern const SocketPinMap kPinsFlash4M;  // 32 pins, A0-A18 (A18 on pin 1, WE on 31)
extern const SocketPinMap kPins27C1024;  // 40 pins, 16 bits, A0-A15
extern const SocketPinMap kPins27C2048;  // 40 pins, 16 bits, A0-A16
extern const SocketPinMap kPins27C4096;  // 40 pins, 16 bits, A0-A17

}  // namespace rw

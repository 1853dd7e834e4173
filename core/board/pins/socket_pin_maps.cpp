#include "core/board/pins/socket_pin_maps.h"

namespace rw {

namespace {

// D0-D7 of the byte-wide packages.
#define ROMW_DATA24 9, 10, 11, 13, 14, 15, 16, 17
#define ROMW_DATA28 11, 12, 13, 15, 16, 17, 18, 19
#define ROMW_DATA32 13, 14, 15, 17, 18, 19, 20, 21
// A0-A9 of each package: A0-A7 up the left side from the bottom, A8 and A9
// at the top of the right side.
#define ROMW_LOW24 8, 7, 6, 5, 4, 3, 2, 1, 23, 22
#define ROMW_LOW28 10, 9, 8, 7, 6, 5, 4, 3, 25, 24
#define ROMW_LOW32 12, 11, 10, 9, 8, 7, 6, 5, 27, 26

}  // namespace

// A10 on pin 19, A11 on pin 21 (the 2716's Vpp pin).
constexpr SocketPinMap kPins2716{24, {ROMW_DATA24}, {ROMW_LOW24, 19}};
constexpr SocketPinMap kPins2732{24, {ROMW_DATA24}, {ROMW_LOW24, 19, 21}};
// A10 on 21, A11 on 23, A12 on 2; then pin 26, 27 and 1 by family.
constexpr SocketPinMap kPins2764{28, {ROMW_DATA28}, {ROMW_LOW28, 21, 23, 2}};
constexpr SocketPinMap kPins27128{28, {ROMW_DATA28}, {ROMW_LOW28, 21, 23, 2, 26}};
constexpr SocketPinMap kPins27256{28, {ROMW_DATA28}, {ROMW_LOW28, 21, 23, 2, 26, 27}};
constexpr SocketPinMap kPins27512{28, {ROMW_DATA28}, {ROMW_LOW28, 21, 23, 2, 26, 27, 1}};
constexpr SocketPinMap kPins28C256{28, {ROMW_DATA28}, {ROMW_LOW28, 21, 23, 2, 26, 1}};
// A10 on 23, A11 on 25, A12 on 4, A13 on 28, A14 on 29, A15 on 3, A16 on 2,
// A17 on 30, A18 on 31 (PGM or WE below 4 Mbit), A19 on 1 (Vpp below 8 Mbit).
#define ROMW_MID32 23, 25, 4, 28, 29
constexpr SocketPinMap kPins27C010{32, {ROMW_DATA32}, {ROMW_LOW32, ROMW_MID32, 3, 2}};
constexpr SocketPinMap kPins27C020{32, {ROMW_DATA32}, {ROMW_LOW32, ROMW_MID32, 3, 2, 30}};
constexpr SocketPinMap kPins27C040{32, {ROMW_DATA32}, {ROMW_LOW32, ROMW_MID32, 3, 2, 30, 31}};
constexpr SocketPinMap kPins27C080{32, {ROMW_DATA32}, {ROMW_LOW32, ROMW_MID32, 3, 2, 30, 31, 1}};
constexpr SocketPinMap kPins28F256{32, {ROMW_DATA32}, {ROMW_LOW32, ROMW_MID32}};
constexpr SocketPinMap kPins28F512{32, {ROMW_DATA32}, {ROMW_LOW32, ROMW_MID32, 3}};
// The 5 V 4 Mbit flash: no Vpp pin, so A18 takes pin 1 and WE pin 31.
constexpr SocketPinMap kPinsFlash4M{32, {ROMW_DATA32}, {ROMW_LOW32, ROMW_MID32, 3, 2, 30, 1}};
// 40 pins: D15-D8 on 3-10, D7-D0 on 12-19, A0-A8 on 21-29, A9-A15 on 31-37,
// A16 on 38 (unconnected on the 1 Mbit part), A17 on 39 (PGM below 4 Mbit).
#define ROMW_DATA40 19, 18, 17, 16, 15, 14, 13, 12, 10, 9, 8, 7, 6, 5, 4, 3
#define ROMW_ADDR40 21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32, 33, 34, 35, 36, 37
constexpr SocketPinMap kPins27C1024{40, {ROMW_DATA40}, {ROMW_ADDR40}};
constexpr SocketPinMap kPins27C2048{40, {ROMW_DATA40}, {ROMW_ADDR40, 38}};
constexpr SocketPinMap kPins27C4096{40, {ROMW_DATA40}, {ROMW_ADDR40, 38, 39}};

#undef ROMW_DATA24
#undef ROMW_DATA28
#undef ROMW_DATA32
#undef ROMW_LOW24
#undef ROMW_LOW28
#undef ROMW_LOW32
#undef ROMW_MID32
#undef ROMW_DATA40
#undef ROMW_ADDR40

PinLine line_at_pin(const SocketPinMap& map, int pin) {
  if (pin < 1 || pin > map.pin_count) return {};
  for (int i = 0; i < 16; ++i) {
    if (map.data[i] == pin) return {PinRole::data, i};
  }
  for (int i = 0; i < 20; ++i) {
    if (map.address[i] == pin) return {PinRole::address, i};
  }
  return {PinRole::other, -1};
}

}  // namespace rw

// The board's I/O ports and the bits the program gives meaning to.
#pragma once

#include <cstdint>

namespace rw {

// Ports (even addresses D0h-DEh).
inline constexpr uint8_t kPortA = 0xD0;       // A0-A7 latch, or PPI port A (D0-D7)
inline constexpr uint8_t kPortB = 0xD2;       // A8-A15 latch, or PPI port B (D8-D15)
inline constexpr uint8_t kPortC = 0xD4;       // A16-A23 latch, or PPI port C (DAC lines)
inline constexpr uint8_t kPpiControl = 0xD6;  // 8255 mode register
inline constexpr uint8_t kControlLatch = 0xD8;
inline constexpr uint8_t kPowerLatch = 0xDA;
inline constexpr uint8_t kStrobePort3 = 0xDC;  // fourth strobe port; no category uses it
inline constexpr uint8_t kTimerPort = 0xDE;

// 8255 mode word: bit 7 set selects a mode; each bit below makes its port
// (or half of port C) an input. The board code and the simulated PPI share
// these names.
inline constexpr uint8_t kPpiModeSet = 0x80;
inline constexpr uint8_t kPpiAIn = 0x10;
inline constexpr uint8_t kPpiCHighIn = 0x08;
inline constexpr uint8_t kPpiBIn = 0x02;
inline constexpr uint8_t kPpiCLowIn = 0x01;

// 8255 modes.
inline constexpr uint8_t kPpiAllOut = kPpiModeSet;  // 80h: every port output
// 88h: A, B, C low output; C high input.
inline constexpr uint8_t kPpiDriveData = kPpiModeSet | kPpiCHighIn;
// 9Ah: A, B, C high input; C low output.
inline constexpr uint8_t kPpiReadData = kPpiModeSet | kPpiAIn | kPpiCHighIn | kPpiBIn;
static_assert(kPpiDriveData == 0x88 && kPpiReadData == 0x9A);

// Control latch bits.
inline constexpr uint8_t kCtlBus = 0x80;  // 1: D0h/D2h/D4h reach the PPI
// 1: the part's OE pin asserted (driven low: its outputs on the data bus);
// 0: released (high).
inline constexpr uint8_t kCtlOe = 0x20;
// 1: the part's CE pin asserted (driven low: the part selected); 0: released
// (high). Class 0 programs with CE released: its CE/PGM pin pulsed high.
inline constexpr uint8_t kCtlCe = 0x10;

// Power latch bits.
inline constexpr uint8_t kPwrDacLoad = 0x80;
inline constexpr uint8_t kPwrOn = 0x20;
inline constexpr uint8_t kPwrVppOe = 0x10;     // Vpp onto the OE/Vpp pin
inline constexpr uint8_t kPwrVppPaths = 0x1C;  // the Vpp path switches

// Port C lines of the serial DAC.
inline constexpr uint8_t kDacData = 0x04;
inline constexpr uint8_t kDacClock = 0x08;

// DAC channels.
inline constexpr int kDacVcc = 3;
inline constexpr int kDacVpp = 4;
inline constexpr int kDacVpp2 = 5;

// Fixed timer codes.
inline constexpr uint8_t kTimerReadAccess = 0x12;   // 50 us
inline constexpr uint8_t kTimerWePulse = 0x14;      // 10 us
inline constexpr uint8_t kTimerByteLoad = 0x26;     // 150 us: an EEPROM's page load has ended
inline constexpr uint8_t kTimerEepWait = 0x30;      // the board's own length
inline constexpr uint8_t kTimerSettleRead = 0x54;   // 100 ms
inline constexpr uint8_t kTimerSettleWrite = 0x58;  // 200 ms
inline constexpr uint8_t kTimerSettleDac = 0x5A;    // 250 ms
inline constexpr uint8_t kTimerEraseWait = 0x64;    // 1 s

// Port through which address byte i (0-3) is written: the strobe port table.
inline constexpr uint8_t strobe_port(int byte_index) {
  constexpr uint8_t ports[4] = {kPortA, kPortB, kPortC, kStrobePort3};
  return ports[byte_index & 3];
}

}  // namespace rw

// Settings of the simulated board: key=value pairs in the environment
// variable ROMW_SIM, separated by blanks, commas or semicolons.
//
//   image=FILE     file holding the socket's contents between runs
//                  (default SOCKET.BIN; "image=" keeps them in memory only);
//                  a field %d or %0Nd is the part number of a production
//                  run, one file per part (sim_image_name.h)
//   erase=1        erase the part before first use (the UV eraser)
//   realtime=1     timer periods take their real length
//   stuck=A:V      the cell at byte address A (hex) always reads V (hex);
//                  stuck=A:V@P only on the P-th part (decimal) of a
//                  production run
//   weak=A:K       the cell at byte address A takes only its K-th pulse
//   socket=empty   no part in the socket
//   timer=dead     the timer never reports a period done
//   seed=N         seed of the per-byte programming need and of undefined
//                  bytes (decimal, default 1)
//   exact=1        the programs drive the board with its protocol
//                  sequences without exception (as ROMW_BOARD=sim,exact)
//   fast=1         the sequences made for speed (as ROMW_BOARD=sim,fast)
//   dq7=early      an EEPROM with the toggle bit shows DQ7 true one poll
//                  (20 us) before its write cycle ends and DQ6 stops
//                  toggling, as real parts whose bits settle apart
//   stuck_data=Dn:V  the socket's data line Dn (decimal) is held at V (0 or
//                  1): the part's pin takes V whatever the board drives, and
//                  the board reads V there
//   stuck_addr=An:V  the part's address line An is held at V
//   open_pin=N     pin N of the part's package (decimal, pin 1 at the notch)
//                  is not connected: a data or address pin floats to its
//                  pull-up, 1; a supply or control pin, or a pin the package
//                  lacks, is refused when the part is powered
//   swapped_data=Di:Dj  the socket crosses data lines Di and Dj: what the
//                  board drives on Di reaches the part's Dj and back
//
// stuck, weak and the line faults may be given more than once. The line
// faults are those of the socket, between the board and the part: they
// apply to every access, programming and reading alike.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/services/board_port.h"

namespace rw {

inline constexpr const char* kSimEnvironment = "ROMW_SIM";
inline constexpr const char* kSimDefaultImage = "SOCKET.BIN";

struct SimStuckCell {
  int32_t address = 0;  // byte address in the part
  uint8_t value = 0;
  int part = 0;  // the part of a production run it is on (1, 2 ...); 0: every part
};

struct SimWeakCell {
  int32_t address = 0;
  int pulses = 1;  // programming pulses the cell needs before it takes
};

// A fault of the socket's wiring, as given (the lines and pins are resolved
// against the part's pin map when the part is powered: SimSocket).
struct SimLineFault {
  enum class Kind : uint8_t { stuck_data, stuck_address, open_pin, swapped_data };
  Kind kind = Kind::stuck_data;
  int first = 0;        // the line (Dn, An) or the pin
  int second = 0;       // the value a stuck line holds, or the other line of a swap
  std::string setting;  // the pair as given, for the refusal that names it
};

struct SimSettings {
  std::string image = kSimDefaultImage;  // empty: no file; may hold the part number's field
  bool erase = false;
  bool realtime = false;
  bool empty_socket = false;
  bool dead_timer = false;
  uint32_t seed = 1;
  Sequences sequences = Sequences::standard;  // BoardPort::sequences
  bool dq7_early = false;
  std::vector<SimStuckCell> stuck;
  std::vector<SimWeakCell> weak;
  std::vector<SimLineFault> lines;
};

// Applies the pairs of text to settings; returns one line per pair it could
// not use (the rest still apply).
std::vector<std::string> parse_sim_settings(std::string_view text, SimSettings& settings);

}  // namespace rw

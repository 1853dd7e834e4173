// The board the programs use, chosen by the environment variable ROMW_BOARD:
//
//   unset or "sim"   the simulated board, set up from ROMW_SIM
//                    (platform/sim/sim_settings.h)
//   "ioport"         the real board on the I/O ports D0h-DEh (x86 Linux,
//                    root or CAP_SYS_RAWIO)
//
// By default the board is driven with its protocol sequences write for
// write (but for the check before the first pulse and no routine for a unit
// that stays FFh). Either may be followed by ",exact" (no exception: every
// unit pulsed) or ",fast" (latch writes only on change, EEPROM write cycles
// polled: not measured on a real board); Sequences in board_port.h.
//
// A real board whose ports the system refuses, or whose ports a driver of
// the system holds (/proc/ioports: on a PC/AT D0h-DEh are the second DMA
// controller), or any other value, is reported on standard error and ends
// the program with status 1 (ProgramExit) before any port is touched, so
// nothing is ever powered.
#pragma once

#include <memory>

#include "core/base/services/board_port.h"
#include "platform/board/ioport_board.h"

namespace rw {

struct Context;

inline constexpr const char* kBoardEnvironment = "ROMW_BOARD";

// The part in the simulated socket follows cx.device.setup each time it is
// powered. Settings it cannot use are reported on cx.console.
std::unique_ptr<BoardPort> make_default_board(const Context& cx);

// The same with the environment's values given (null: unset) and the
// request for the ports replaceable.
struct BoardChoice {
  const char* board = nullptr;  // ROMW_BOARD
  const char* sim = nullptr;    // ROMW_SIM
  IoPortRequest request = request_board_ports;
  const char* ioports = kSystemIoports;  // what the system's drivers hold
};
std::unique_ptr<BoardPort> make_board(const Context& cx, const BoardChoice& choice);

}  // namespace rw

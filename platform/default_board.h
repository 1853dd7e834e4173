// The board the programs use: the simulated board, set up from the
// environment variable ROMW_SIM (platform/sim_settings.h).
#pragma once

#include <memory>

#include "core/board/board_port.h"

namespace rw {

struct Context;

// The part in the simulated socket follows cx.device.setup each time it is
// powered. Settings it cannot use are reported on cx.console.
std::unique_ptr<BoardPort> make_default_board(const Context& cx);

}  // namespace rw

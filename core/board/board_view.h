// What the port-level board code works on: the board's latch copies, the
// port and the current device's row, and nothing else of the Context. A
// Context converts to it, so a caller passes the Context it has.
#pragma once

#include "core/base/state/board_state.h"
#include "core/base/state/context.h"
#include "core/base/state/rom_category.h"

namespace rw {

class BoardPort;

struct BoardView {
  // Implicit on purpose: the callers pass the Context they hold.
  BoardView(Context& cx) : board(cx.board), port(cx.port), setup(cx.device.setup) {}
  BoardView(BoardState& b, BoardPort* p, const DeviceSetup& s) : board(b), port(p), setup(s) {}

  BoardState& board;
  BoardPort* port;  // needed only by the routines that write a port
  const DeviceSetup& setup;
};

}  // namespace rw

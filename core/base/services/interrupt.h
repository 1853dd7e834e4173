// An operator's request to stop (Ctrl-C, a terminal hang-up, a kill): the
// program entry owns the source (platform/interrupt_signals.h), the core only
// asks it at its safe points, between two device addresses. A run that sees
// the request stops there, powers the board down, keeps what it has written
// and ends the program with status 0.
#pragma once

#include "core/base/state/context.h"

namespace rw {

class InterruptSource {
 public:
  virtual ~InterruptSource() = default;
  virtual bool requested() const = 0;
};

inline bool interrupted(const Context& cx) {
  return cx.interrupt != nullptr && cx.interrupt->requested();
}

}  // namespace rw

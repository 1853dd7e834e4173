// romwriter_tty's exit status after a failure. The status is decided by the
// last command that ran a transfer or failed (3 nothing ran, 5 a transfer
// went well, 0 something failed); romwriter has none.
#pragma once

#include "core/base/state/context.h"

namespace rw {

// A failure outside a transfer (a programmed byte found by the erase check,
// a failed erase or single-address write, a job file that does not open):
// romwriter_tty's status becomes 0.
inline void note_failure(Context& cx) {
  if (cx.rules().exit_status) cx.job.exit_code = 0;
}

}  // namespace rw

// romwriter_tty's status as the command loop makes it once an operation has
// ended, for tests that run an operation or a transfer on their own.
#pragma once

#include "core/base/state/context.h"
#include "core/job/batch/batch_status.h"

namespace rw::test {

inline int line_status(const Context& cx) {
  return line_status_after(cx.job.exit_code, cx.outcome);
}

}  // namespace rw::test

// Recording why an operation failed. Every cause goes into the operation's
// outcome (outcome.h) where it happens; romwriter_tty's exit status, the
// Result line, the log and the summary are all made from that record once
// the operation has ended, never from one another.
#pragma once

#include <optional>
#include <string>

#include "core/base/state/context.h"

namespace rw {

inline void record_failure(Context& cx, Cause cause, std::string reason,
                           std::optional<int64_t> first = std::nullopt) {
  cx.outcome.fail(cause, std::move(reason), first);
}

}  // namespace rw

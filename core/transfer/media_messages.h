// The failure path the file writers share.
#pragma once

#include <string_view>

#include "core/job/context.h"
#include "core/job/message.h"
#include "core/transfer/transfer_state.h"

namespace rw {

// A file writer that could not write: "File write error", the run ends
// through its final call (end of data), and the `left` units of the current
// call that were not taken are dropped. Returns -1.
inline int16_t file_write_failure(Context& cx, TransferState& ts, int16_t left = 0) {
  ts.end_of_data = true;
  post(cx, "File write error", Tone::alert);
  for (int16_t i = 0; i < left; ++i) ts.take();
  return -1;
}

}  // namespace rw

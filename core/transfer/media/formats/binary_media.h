// The "Binary" medium: the file's bytes at offsets top_adrs ... are the source
// addresses 0, 1, ...; writing fills every gap with FFh and never rewinds.
#pragma once

#include <cstdint>

#include "core/base/state/media_state.h"
#include "core/transfer/transfer_state.h"

namespace rw {

struct Context;

// Bytes per call of the binary reader (the last one of a window or a file may be short).
inline constexpr int kBinaryChunk = 32;

// The writer's state in a run: the bytes it has put in its file.
struct BinaryWriteState {
  int32_t written = 0;
};
inline BinaryWriteState& binary_write_state(TransferState& ts) {
  return ts.sink_format.as<BinaryWriteState>();
}

// Up to 32 bytes per call. A failing read posts "File read error" (30).
ReadStatus binary_rd(Context& cx);
// Units below what the file already holds are dropped; holes become FFh.
int16_t binary_wt(Context& cx, int16_t n);

}  // namespace rw

// The "Binary" medium: the file's bytes at offsets top_adrs ... are the source
// addresses 0, 1, ...; writing fills every gap with FFh and never rewinds.
#pragma once

#include <cstdint>

#include "core/base/state/media_state.h"

namespace rw {

struct Context;

// Bytes per call of the binary reader (the last one of a window or a file may be short).
inline constexpr int kBinaryChunk = 32;

// Up to 32 bytes per call. A failing read posts "File read error" (30).
ReadStatus binary_rd(Context& cx);
// Units below what the file already holds are dropped; holes become FFh.
int16_t binary_wt(Context& cx, int16_t n);

}  // namespace rw

// The "Binary" medium: the file's bytes at offsets top_adrs ... are the source
// addresses 0, 1, ...; writing fills every gap with FFh and puts a unit for
// an address below the file's end in place (binary_sink.h).
#pragma once

#include <cstdint>

#include "core/base/state/media_state.h"

namespace rw {

struct Context;

// Bytes per call of the binary reader (the last one of a window or a file may be short).
inline constexpr int kBinaryChunk = 32;

// Up to 32 bytes per call. A failing read posts "File read error" (30).
ReadStatus binary_rd(Context& cx);
// Holes become FFh at the file's end and change nothing below it.
int16_t binary_wt(Context& cx, int16_t n);

}  // namespace rw

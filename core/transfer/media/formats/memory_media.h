// The "Memory" medium: the buffer byte at the read position or write address.
// Without an allocated buffer both refuse ("Memory not allocated").
#pragma once

#include <cstdint>

#include "core/base/state/media_state.h"

namespace rw {

struct Context;

// Units per call of the buffer reader (the last one of a window may be short).
inline constexpr int kMemoryChunk = 64;

// Up to 64 units per call.
ReadStatus memory_rd(Context& cx);
// A hole leaves the buffer byte as it was.
int16_t memory_wt(Context& cx, int16_t n);

// True when the buffer is there; otherwise posts the refusal once per run.
bool memory_ready(Context& cx);

}  // namespace rw

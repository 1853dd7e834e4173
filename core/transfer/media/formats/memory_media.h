// The "Memory" medium: the buffer byte at the read position or write address.
// Without an allocated buffer both refuse ("Memory not allocated").
#pragma once

#include <cstdint>

#include "core/base/state/media_state.h"
#include "core/transfer/media/format_row.h"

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

// In spans (span_media.h): the buffer's bytes; a copy inside the buffer
// stays with the unit path.
int memory_span_rd(Context& cx, int32_t at, int max, Span& span);
int memory_span_wt(Context& cx, const uint8_t* p, int n);

inline constexpr MediumInfo kMemoryFormat = {
    .medium = Medium::memory,
    .name = "Memory",
    .words = "Memory",
    .reader = memory_rd,
    .writer = memory_wt,
    .span_reader = memory_span_rd,
    .span_writer = memory_span_wt,
    .read_limit = kLimitMemory,
    .write_limit = kLimitMemory,
};

}  // namespace rw

// The "Binary" medium: the file's bytes at offsets top_adrs ... are the source
// addresses 0, 1, ...; writing fills every gap with FFh and never rewinds.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/base/state/media_state.h"
#include "core/transfer/media/format_row.h"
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

// In spans (span_media.h): straight from and into the files' buffers.
int binary_span_rd(Context& cx, int32_t at, int max, Span& span);
int binary_span_wt(Context& cx, const uint8_t* p, int n);

// Any file can be read as bytes: the fit of last resort.
inline int binary_sniff(std::string_view) { return 1; }

inline constexpr std::array<std::string_view, 1> kBinaryExtensions = {"BIN"};

inline constexpr MediumInfo kBinaryFormat = {
    .medium = Medium::binary,
    .name = "Binary",
    .words = "Binary",
    .option = "bin",
    .extensions = kBinaryExtensions,
    .sniff = binary_sniff,
    .reader = binary_rd,
    .writer = binary_wt,
    .span_reader = binary_span_rd,
    .span_writer = binary_span_wt,
    .read_limit = kFileLimit,
    .write_limit = kFileLimit,
    .file = true,
};

}  // namespace rw

// The "Binary" medium: the file's bytes at offsets top_adrs ... are the source
// addresses 0, 1, ...; writing fills every gap with FFh and puts a unit for
// an address below the file's end in place (binary_sink.h).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/base/state/media_state.h"
#include "core/transfer/media/format_row.h"
#include "core/transfer/media/held_addresses.h"
#include "core/transfer/transfer_state.h"

namespace rw {

struct Context;

// Bytes per call of the binary reader (the last one of a window or a file may be short).
inline constexpr int kBinaryChunk = 32;

// The writer's state in a run: the bytes it has put in its file, which of
// its addresses hold data, and what went in place below its end.
struct BinaryWriteState {
  int32_t written = 0;
  HeldAddresses held;   // the addresses of the file that hold data
  int64_t placed = 0;   // data bytes put below the file's end
  int64_t repeats = 0;  // of them, bytes for an address that held one already
  int32_t repeat_first = 0;
};
inline BinaryWriteState& binary_write_state(TransferState& ts) {
  return ts.sink_format.as<BinaryWriteState>();
}

// Up to 32 bytes per call. A failing read posts "File read error" (30).
ReadStatus binary_rd(Context& cx);
// Holes become FFh at the file's end and change nothing below it.
int16_t binary_wt(Context& cx, int16_t n);

// In spans (span_media.h): straight from and into the files' buffers.
int binary_span_rd(Context& cx, int32_t at, int max, Span& span);
int binary_span_wt(Context& cx, const uint8_t* p, int n);

// Any file can be read as bytes: the fit of last resort.
inline int binary_sniff(std::string_view) { return 1; }

inline constexpr std::array<FileExtension, 1> kBinaryExtensions = {{{"BIN"}}};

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

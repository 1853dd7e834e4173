// The span side of the file media and the buffer: a run of data bytes at
// consecutive addresses (no hole, no jump) handed over as bytes, not as
// units through the engine's rings. The engine (core/transfer/span_path.h)
// uses them per run where both installed callbacks have one; every other
// case goes through the unit callbacks, which give the same output.
#pragma once

#include <array>
#include <cstdint>

#include "core/base/state/media_state.h"

namespace rw {

struct Context;

// One span from a span reader: its bytes, and where each call of the unit
// reader would have ended (a chunk of the binary file, a record or a piece
// of one), so that a failure in the middle of a span is met and reported as
// the unit path meets it: the rest of that call's blocks still go to the
// writer, nothing after them.
struct Span {
  static constexpr int kBytes = 1 << 15;
  static constexpr int kChunks = 2048;
  std::array<uint8_t, kBytes> scratch;  // for readers that decode
  const uint8_t* data = nullptr;
  std::array<int32_t, kChunks> ends;  // increasing; the last is the span's length
  int chunks = 0;
  void end_chunk(int32_t at) { ends[static_cast<std::size_t>(chunks++)] = at; }
};

// Delivers up to max bytes for the source addresses at, at + 1, ... (counted
// from top_adrs) into span (data: the reader's own buffer or the scratch,
// valid until its next call) and consumes them from the medium. It stops,
// without taking it, before anything the unit reader must see: a record that
// does not continue the run, a bad character or checksum, an end record, the
// end of what is buffered. The bytes delivered; 0 leaves all to the unit reader.
using SpanReader = int (*)(Context& cx, int32_t at, int max, Span& span);
// Writes the n bytes at p for the write addresses from wt_adrs on (wt_adrs a
// multiple of the block size, n a multiple of it), exactly as n / block size
// unit calls of block size would, and adds n to wt_adrs. It stops early,
// wt_adrs after the last byte it took, where the unit writer must take over
// (a failure to report, an address it must refuse). The bytes taken.
using SpanWriter = int (*)(Context& cx, const uint8_t* p, int n);

// The span callbacks of the installed unit callbacks (their rows in the
// registry); null when there is none.
SpanReader span_reader_of(MediaReader reader);
SpanWriter span_writer_of(MediaWriter writer);

}  // namespace rw

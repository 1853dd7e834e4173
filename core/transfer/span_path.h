// The engine's bulk path. A run of data bytes that a file (or the buffer)
// gives and takes as it comes — alignment one to one, no hole, no jump, inside
// the window and the sink's range — moves as one span of bytes from the
// reader's span callback to the writer's, one writer call per span, and the
// summary takes its figures once per span. The part of a block before the
// span's first block boundary and after its last go through the rings, so
// that every writer call and record stays as the unit path makes it. The
// engine asks for a span before each reader call; where none comes (holes,
// jumps, the window's edges, part elements, device media, records the unit
// reader must judge) the unit path runs as before.
#pragma once

#include <array>
#include <cstdint>

#include "core/transfer/media/span_media.h"

namespace rw {

struct Context;
struct TransferState;

// The unit path's intake, for the span path's edges: n bytes as units
// continuing the queued run, mapped and written in whole blocks.
void feed_units(Context& cx, TransferState& ts, const uint8_t* p, int n);
// After a writer call into the job's write file: the marks of what it holds
// (file_sink_marks.h).
void mark_file_sink(Context& cx, TransferState& ts);

class SpanPath {
 public:
  SpanPath(Context& cx, TransferState& ts);
  SpanPath(const SpanPath&) = delete;
  SpanPath& operator=(const SpanPath&) = delete;

  // One loop round by span; false when the unit reader must run this round.
  bool round();

 private:
  void write(int n);
  bool feed_until(int limit);
  int chunk_end(int at);
  bool stop() const;

  Context& cx_;
  TransferState& ts_;
  SpanReader reader_ = nullptr;
  SpanWriter writer_ = nullptr;
  Span span_;
  int done_ = 0;   // bytes of the span handed on
  int chunk_ = 0;  // the reader call that holds byte done_
};

}  // namespace rw

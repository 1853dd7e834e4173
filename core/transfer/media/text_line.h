// What the span readers of the text formats share: between two records
// only a line end is passed over (anything else is left to the unit
// reader), and a record ends one unit reader call, or several for a long
// record, which the unit reader delivers in pieces.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/transfer/media/span_media.h"
#include "core/transfer/media/text_record.h"

namespace rw {

// The unit reader calls that deliver a record of len bytes.
inline int record_pieces(int len) { return (len + kRecordPiece - 1) / kRecordPiece; }

// Marks the ends of those calls for the record of len bytes at span offset at.
inline void end_record(Span& span, int at, int len) {
  for (int e = kRecordPiece; e < len; e += kRecordPiece) span.end_chunk(at + e);
  span.end_chunk(at + len);
}

// The start character of the next record at p (after at most one line end:
// LF, or CR LF in text mode), or null when it is not there.
inline const uint8_t* next_record(const uint8_t* p, const uint8_t* end, uint8_t start, bool text) {
  // The usual cases first: LF (or CR LF in text mode), then the record.
  if (end - p >= 3) {
    if (p[0] == '\n') return p[1] == start ? p + 1 : nullptr;
    if (text && p[0] == '\r' && p[1] == '\n') return p[2] == start ? p + 2 : nullptr;
  }
  if (text && p < end && *p == '\r') ++p;
  if (p < end && *p == '\n') ++p;
  return p < end && *p == start ? p : nullptr;
}

// The records of a writer's batch, all `len` characters long: one at
// least, then more while the bytes last (done below n) and the room left
// after each holds another of ask characters (room: at least ask, which the
// batch reserved).
inline int batch_records(int done, int n, int block, std::size_t room, std::size_t ask,
                         std::size_t len) {
  const int64_t by_bytes = (int64_t{n} - done + block - 1) / block;
  const int64_t by_room = room < ask ? 1 : static_cast<int64_t>((room - ask) / len) + 1;
  return static_cast<int>(std::max<int64_t>(1, std::min(by_bytes, by_room)));
}

}  // namespace rw

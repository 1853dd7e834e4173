// The lines of a text read file around its records (Intel hex, S-record):
// what stands between two records, and a file that ends before its end
// record.
#pragma once

#include <cstdint>
#include <string_view>

namespace rw {

struct Context;
class MediaFile;

// Lines that are no record are named up to this many; the rest are counted.
inline constexpr int kNotRecordsNamed = 10;

// What next_record_mark returns when the operator asked to stop (a signal,
// Ctrl-C) while it passed characters: the reader returns at once, with
// nothing delivered, so that the engine stops the run there. Input that
// never holds a record mark (/dev/zero) is given up this way too.
inline constexpr int kStopRequested = -4;

// Reads up to and including the next record mark (":" or "S") and returns
// it; at the end of the file MediaFile::kEnd, on a read error kError, on a
// request to stop (asked once per buffer of the file) kStopRequested.
// Blanks, blank lines and line ends pass in silence, as does the rest of a
// record's own line. A line whose first non-blank character is not the mark
// is no record (a record that lost its mark, or any other text): it is
// named as a detail with its line number and counted in the report, and
// skipped whole, since a record may be lost with it.
int next_record_mark(Context& cx, MediaFile& f, char mark);

// A record of a type the reader does not know (`type` as the file has it:
// "10h", "S4"), after its system message: named as a detail with its line,
// while few were, and counted in the report, so that the run fails.
void note_unknown_record(Context& cx, const MediaFile& f, std::string_view type);
// An S6 record count: skipped like an unknown type, but it holds no data, so
// nothing is lost and the run does not fail for it.
void note_count_record(Context& cx, const MediaFile& f);

// The line (from 1) of the last byte taken from f, 0 when it cannot be
// told; the pass over the file stops at a request to stop (then -1).
int64_t line_of_last_byte(Context& cx, const MediaFile& f);

// The file ended where a record was looked for: it has no end record. Says
// so as a detail, after which line, and what to add: `missing` names the
// end record, `example` is one to add.
void note_missing_end_record(Context& cx, const MediaFile& f, std::string_view missing,
                             std::string_view example);

}  // namespace rw

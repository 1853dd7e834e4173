// The lines of a text read file around its records (Intel hex, S-record):
// what stands between two records, and a file that ends before its end
// record.
#pragma once

#include <string_view>

namespace rw {

struct Context;
class MediaFile;

// Lines that are no record are named up to this many; the rest are counted.
inline constexpr int kNotRecordsNamed = 10;

// Reads up to and including the next record mark (":" or "S") and returns
// it; at the end of the file MediaFile::kEnd, on a read error kError.
// Blanks, blank lines and line ends pass in silence, as does the rest of a
// record's own line. A line whose first non-blank character is not the mark
// is no record (a record that lost its mark, or any other text): it is
// named as a detail with its line number and counted in the report, and
// skipped whole, since a record may be lost with it.
int next_record_mark(Context& cx, MediaFile& f, char mark);

// The file ended where a record was looked for: it has no end record. Says
// so as a detail, after which line, and what to add: `missing` names the
// end record, `example` is one to add.
void note_missing_end_record(Context& cx, const MediaFile& f, std::string_view missing,
                             std::string_view example);

}  // namespace rw

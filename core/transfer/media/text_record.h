// What the Intel hex and S-record readers share: delivering a parsed data
// record to the source ring, in pieces when it is longer than the room that
// the rings keep for one reader call, and the address text of the messages.
#pragma once

#include <cstdint>
#include <string>

namespace rw {

struct Context;
struct TransferState;
class MediaFile;

// Units of a record delivered per reader call at most.
inline constexpr int kRecordPiece = 128;

// Source address (counted from top_adrs) of an absolute record address,
// kept inside a range where the engine's arithmetic cannot overflow.
int32_t record_source_address(int64_t address, int32_t top);

// Delivers the next piece of ts.record (its first piece announces the
// record with gibs and drops the bytes below top_adrs).
void deliver_record(Context& cx, TransferState& ts);
// True while ts.record has bytes left to deliver.
bool record_pending(const TransferState& ts);

// The common case of a data record, decoded straight into the source ring:
// all its digits (and the checksum's) are in the read buffer and it lies
// wholly inside the window. Then it is announced with gibs, its bytes are
// decoded after the call's pending units (not yet counted: see
// accept_decoded), `sum` grows by their sum, `ck` is the checksum byte and
// `bad` tells that a character was not a digit (then the file stands just
// after the first such character); true. Otherwise nothing is
// read or changed; false.
bool decode_into_ring(Context& cx, TransferState& ts, MediaFile& f, int64_t address, int len,
                      int& sum, int& ck, bool& bad);
// Makes the decoded bytes pending units once the checksum has been found right.
void accept_decoded(TransferState& ts, int len);

// The source address a checksum message shows for a data record that failed:
// where the reader stood after announcing it and dropping its leading bytes.
int32_t failed_record_address(Context& cx, TransferState& ts, int64_t address, int len);

}  // namespace rw

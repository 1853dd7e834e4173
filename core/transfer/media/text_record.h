// What the Intel hex and S-record readers share: delivering a parsed data
// record to the source ring, in pieces when it is longer than the room that
// the rings keep for one reader call, and the address text of the messages.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace rw {

struct Context;
struct TransferState;
class MediaFile;

// One parsed data record of a text format, delivered in pieces if needed;
// part of the reader's state.
struct TextRecord {
  std::array<uint8_t, 256> data{};
  int len = 0;          // data bytes of the record
  int next = 0;         // first byte not yet delivered; len when nothing is left
  int64_t address = 0;  // absolute address of data[0] (past FFFFFFFFh: see deliver_record)
};

// Units of a record delivered per reader call at most.
inline constexpr int kRecordPiece = 128;

// Source address (counted from top_adrs) of an absolute record address,
// kept inside a range where the engine's arithmetic cannot overflow.
int32_t record_source_address(int64_t address, int32_t top);

// Delivers the next piece of r (its first piece announces the record with
// gibs and drops the bytes below top_adrs).
void deliver_record(Context& cx, TransferState& ts, TextRecord& r);
// True while r has bytes left to deliver.
inline bool record_pending(const TextRecord& r) { return r.next < r.len; }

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

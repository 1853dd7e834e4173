// What the Intel hex and S-record readers share: delivering a parsed data
// record to the source ring, in pieces when it is longer than the room that
// the rings keep for one reader call, and the address text of the messages.
#pragma once

#include <cstdint>
#include <string>

namespace rw {

struct Context;
struct TransferState;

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

// The source address a checksum message shows for a data record that failed:
// where the reader stood after announcing it and dropping its leading bytes.
int32_t failed_record_address(Context& cx, TransferState& ts, int64_t address, int len);

// A 32-bit value as "%lx" shows it (two's complement, lower case).
std::string lx(int32_t v);

}  // namespace rw

// What the binary writer's file holds. A unit for an address below the
// file's end (a record that follows a higher one) is written in place where
// the file can seek back (a byte already there is replaced, a hole changes
// nothing); where it cannot (a FIFO, standard output, a device) the data
// among such units is counted as not placed. When bytes went in place or
// the file failed, the report's figures are taken from the file at the end
// of the run: the addresses that hold data and their bytes in address order.
#pragma once

#include <cstdint>

namespace rw {

struct Context;
struct TransferState;

// Takes the next n units, all for addresses below the file's end. False
// when the file failed (the n units are taken all the same).
bool take_below_end(Context& cx, TransferState& ts, int n);
// Writes the n data bytes at p in place for the addresses from at on (all
// below the file's end); false when the file failed.
bool place_below_end(Context& cx, TransferState& ts, int32_t at, const uint8_t* p, int n);
// The settle hook of the binary writer (TransferState::settle_sink).
bool settle_binary_sink(Context& cx);

}  // namespace rw

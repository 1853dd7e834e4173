// The transfer engine: moves units from the installed MediaReader through the
// source ring, the alignment map and the sink ring to the installed
// MediaWriter, in blocks of 16 units (64 for the page-write code).
//
// Reader contract, per call: set src_adrs (its position - top_adrs, or the
// record's address - top_adrs), call gibs, then for each unit: while remain
// is > 0 take it (remain - 1, TransferState::push); a raw reader that finds
// remain <= 0 sets end_of_data and returns 21. Return 20, 21, 30 or 31.
// Writer contract: take n units with TransferState::take (a hole is -1); on
// final_call it is the last call of the run (n may be 0).
#pragma once

#include <cstdint>

namespace rw {

struct Context;

// One run. 0 when it reached its end (final writer call made), -1 when a
// reader error or a second counted failure stopped it.
int transfer(Context& cx);

// Announces the source address of the record the reader is about to append.
void gibs(Context& cx);

// The write medium code that selects 64-unit blocks (the page programming).
int16_t page_write_code(const Context& cx);

}  // namespace rw

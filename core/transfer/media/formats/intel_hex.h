// Intel hex files in three variants: plain (16-bit addresses), extended
// segment address records (type 02, up to 1 MB) and extended linear address
// records (type 04). One reader serves all three; the writer's variant is
// ihex_ext_type (0, 2 or 4), set by bind_write_medium.
#pragma once

#include <cstdint>

#include "core/base/state/media_state.h"
#include "core/transfer/media/text_record.h"
#include "core/transfer/transfer_state.h"

namespace rw {

struct Context;

// The reader's state in a run: the record being delivered and the address
// records seen.
struct IhexReadState {
  TextRecord record;
  int32_t seg = 0;
  int32_t upper = 0;
  int64_t base = 0;  // may reach past FFFFFFFFh (segment and upper address together)
};
// The writer's: the 64 KB window open and its address records.
struct IhexWriteState {
  int32_t base = 0;
  int32_t seg = 0;
  int32_t upper = 0;
};
inline IhexReadState& ihex_read_state(TransferState& ts) {
  return ts.source_format.as<IhexReadState>();
}
inline IhexWriteState& ihex_write_state(TransferState& ts) {
  return ts.sink_format.as<IhexWriteState>();
}

// One data record per call (long records in pieces): 20; 21 at the end
// record; 30 read error; 31 checksum error; -1 undefined record type.
ReadStatus ihex_rd(Context& cx);
// At most one data record per call; 1 when it cut the record at a 64 KB
// boundary and wants to be called again.
int16_t ihex_wt(Context& cx, int16_t n);
// ":020000", type, the low 16 bits of value, checksum, line end.
int ihex_adrs_rec(Context& cx, int type, int32_t value);
// A new 64 KB window of the writer at the write address: its address
// records (the segment, or the segment and the upper address), as the
// file's extension type asks, and the write address's offset in it. False
// where the plain format (no address records) cannot open another window.
bool ihex_open_window(Context& cx, int32_t& offset);

}  // namespace rw

// Intel hex files in three variants: plain (16-bit addresses), extended
// segment address records (type 02, up to 1 MB) and extended linear address
// records (type 04). One reader serves all three; the writer's variant is
// ihex_ext_type (0, 2 or 4), set by bind_write_medium.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/base/state/media_state.h"
#include "core/transfer/media/format_row.h"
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
  bool linear_written = false;  // a type 04 record is in the file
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

// In spans (span_media.h): runs of data records decoded straight from the
// read file's buffer; whole blocks encoded as records into the write file's.
int ihex_span_rd(Context& cx, int32_t at, int max, Span& span);
int ihex_span_wt(Context& cx, const uint8_t* p, int n);

// The fits of the three variants to a head with an Intel hex record among
// its first lines (head_lines.h): 2 for
// the plain form; 3 for the segment form when a line of the head is a type
// 02 record; 4 for Intel hex 32 when one is a type 04 record (it wins
// wherever it stands). 0 for any other head.
int ihex_sniff(std::string_view head);
int ihex_seg_sniff(std::string_view head);
int ihex32_sniff(std::string_view head);

inline constexpr std::array<FileExtension, 1> kIhexExtensions = {{{"H86"}}};
// Written as objcopy writes them: plain Intel hex while the data stays below
// 10000h, a type 04 record for each 64 KiB window past it.
inline constexpr std::array<FileExtension, 3> kIhex32Extensions = {{
    {"HEX", FileRecords::linear_past_64k},
    {"IHX", FileRecords::linear_past_64k},
    {"IHEX", FileRecords::linear_past_64k},
}};

inline constexpr MediumInfo kIhexFormat = {
    .medium = Medium::ihex,
    .name = "Intel hex",
    .words = "Intel hex",
    .option = "ihex",
    .extensions = kIhexExtensions,
    .sniff = ihex_sniff,
    .reader = ihex_rd,
    .writer = ihex_wt,
    .span_reader = ihex_span_rd,
    .span_writer = ihex_span_wt,
    .read_limit = 0xFFFF,
    .write_limit = 0xFFFF,
    .ihex_ext_type = 0,
    .file = true,
    .text = true,
};

inline constexpr MediumInfo kIhexSegFormat = {
    .medium = Medium::ihex_seg,
    .name = label_utf8(Lang::ja, Label::ext_intel_hex).data(),
    .label = Label::ext_intel_hex,
    .words = "Intel hex with segment records",
    .option = "ihex-seg",
    .sniff = ihex_seg_sniff,
    .reader = ihex_rd,
    .writer = ihex_wt,
    .span_reader = ihex_span_rd,
    .span_writer = ihex_span_wt,
    .read_limit = 0xFFFFF,
    .write_limit = 0xFFFFF,
    .ihex_ext_type = 2,
    .file = true,
    .text = true,
};

inline constexpr MediumInfo kIhex32Format = {
    .medium = Medium::ihex32,
    .name = "Intel hex 32",
    .words = "Intel hex 32",
    .option = "ihex32",
    .extensions = kIhex32Extensions,
    .sniff = ihex32_sniff,
    .reader = ihex_rd,
    .writer = ihex_wt,
    .span_reader = ihex_span_rd,
    .span_writer = ihex_span_wt,
    .read_limit = kFileLimit,
    .write_limit = kFileLimit,
    .ihex_ext_type = 4,
    .file = true,
    .text = true,
};

}  // namespace rw

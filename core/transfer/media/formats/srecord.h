// Motorola S-record files. The writer uses 4-byte addresses (S3 data
// records, S7 termination) unless batch mode chose the records by the file's
// name (S1 with S9, S2 with S8, or the shortest); the reader takes each
// record's width from its type digit.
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

// Bytes of the writer's addresses.
inline constexpr int kSrecAddressWidth = 4;
// The highest address the writer can express (and the engine may send it).
inline constexpr int32_t kSrecWriteLimit = static_cast<int32_t>(
    ((kSrecAddressWidth >= 4 ? 0xFFFFFFFFu : ((1u << (8 * kSrecAddressWidth)) - 1u))) &
    0x3FFFFFFFu);

// The reader's state in a run: the record being delivered.
struct SrecReadState {
  TextRecord record;
};
inline SrecReadState& srec_read_state(TransferState& ts) {
  return ts.source_format.as<SrecReadState>();
}
// The writer's: the address width of its records so far (0 before the first).
struct SrecWriteState {
  int width = 0;
};
inline SrecWriteState& srec_write_state(TransferState& ts) {
  return ts.sink_format.as<SrecWriteState>();
}

// The address bytes of the data record for the units [address, last]: the
// medium's own 4, or those the job's records ask for; the shortest records
// never narrow again within a file.
int srec_record_width(Context& cx, uint32_t last);
// The highest address the records a job asks for can express.
int32_t srec_records_limit(FileRecords records);

// 20 after a data record (long ones in pieces), 21 after a termination
// record, 30 read error, 31 checksum error, -1 undefined record type.
ReadStatus sfmt_rd(Context& cx);
// At most one data record per call; the termination record on the final call.
int16_t sfmt_wt(Context& cx, int16_t n);

// In spans (span_media.h): S1/S2/S3 data records decoded straight from the
// read file's buffer; whole blocks encoded as S3 records into the write file's.
int sfmt_span_rd(Context& cx, int32_t at, int max, Span& span);
int sfmt_span_wt(Context& cx, const uint8_t* p, int n);

// 2 when one of the head's first lines is an S-record (head_lines.h).
int srec_sniff(std::string_view head);

// The records their names give; the shortest for the other names.
inline constexpr std::array<FileExtension, 6> kSrecExtensions = {{
    {"S19", FileRecords::s1},
    {"S28", FileRecords::s2},
    {"S37", FileRecords::s3},
    {"SREC", FileRecords::s_shortest},
    {"MOT", FileRecords::s_shortest},
    {"S", FileRecords::s_shortest},
}};

inline constexpr MediumInfo kSrecFormat = {
    .medium = Medium::sformat,
    .name = "S format",
    .words = "S format",
    .option = "srec",
    .extensions = kSrecExtensions,
    .sniff = srec_sniff,
    .reader = sfmt_rd,
    .writer = sfmt_wt,
    .span_reader = sfmt_span_rd,
    .span_writer = sfmt_span_wt,
    .read_limit = kFileLimit,
    .write_limit = kSrecWriteLimit,
    .records_limit = srec_records_limit,
    .file = true,
    .text = true,
    .menu_blanks = 2,  // "S format  " in the line-mode menus
};

}  // namespace rw

#include "core/transfer/media/text_record.h"

#include <algorithm>

#include "core/base/state/context.h"
#include "core/base/text/strf.h"
#include "core/transfer/media/hex_digits.h"
#include "core/transfer/media/record_lines.h"
#include "core/transfer/transfer.h"
#include "core/transfer/transfer_state.h"

namespace rw {

int32_t record_source_address(int64_t address, int32_t top) {
  int64_t s = address - top;
  constexpr int64_t kLow = -(int64_t{1} << 30) - 0x10000;
  constexpr int64_t kHigh = INT32_MAX - 0x10000;
  return static_cast<int32_t>(std::clamp(s, kLow, kHigh));
}

namespace {

// Bytes beyond the window that the operator asked for all the same: the
// window was cut at the source medium's last address (a plain Intel hex
// medium ends at FFFFh), so they are lost unasked. n bytes from source
// address s (counted from top_adrs).
void count_source_drop(Context& cx, int64_t s, int n) {
  // A window of everything asked for all the source has.
  const int64_t asked = cx.media.asked_total >= kTotalAll ? INT64_MAX : cx.media.asked_total;
  const int64_t cut = cx.job.total_ad_n;
  const int64_t from = std::max(s, cut);
  const int64_t to = std::min(s + n, asked);
  if (to <= from) return;
  TransferReport& rep = cx.media.report;
  if (rep.source_dropped == 0) rep.source_first = static_cast<int32_t>(from + cx.job.top_adrs);
  rep.source_dropped += to - from;
}

// Where a record's digits break off (a line that ends early): the bytes up
// to and including the first character that is no digit, so that it is the
// last one taken and the message names its line.
std::size_t digits_before_failure(const uint8_t* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n && hex_table::kValue[p[i]] <= 0xF) ++i;
  return i < n ? i + 1 : n;
}

// The bytes of the record that lie past the last address FFFFFFFFh of the
// address space are dropped (they would wrap to address 0): counted, with
// the line of the first such record.
void drop_beyond_address_space(Context& cx, TextRecord& r) {
  constexpr int64_t kSpaceEnd = int64_t{1} << 32;
  if (r.address + r.len <= kSpaceEnd) return;
  const int beyond = static_cast<int>(std::min<int64_t>(r.len, r.address + r.len - kSpaceEnd));
  TransferReport& rep = cx.media.report;
  if (rep.space_dropped == 0) rep.space_line = line_of_last_byte(cx, cx.media.read_file);
  rep.space_dropped += beyond;
  rep.in_window += beyond;
  r.len -= beyond;
}

}  // namespace

void deliver_record(Context& cx, TransferState& ts, TextRecord& r) {
  const int32_t top = cx.job.top_adrs;
  if (r.next == 0) {
    drop_beyond_address_space(cx, r);
    if (r.len == 0) return;
    ts.src_adrs = record_source_address(r.address, top);
    gibs(cx);
    if (ts.src_adrs < 0) {
      int64_t below = -int64_t{ts.src_adrs};
      if (below > r.len) {  // the whole record lies below the window
        r.next = r.len;
        return;
      }
      int drop = static_cast<int>(below);
      ts.src_adrs = 0;
      ts.remain -= drop;
      r.next = drop;
      gibs(cx);
    }
  } else {
    ts.src_adrs = record_source_address(r.address + r.next, top);
    gibs(cx);
  }
  int end = std::min(r.len, r.next + kRecordPiece);
  int i = r.next;
  int32_t remain = ts.remain;
  int take = std::max(
      0, std::min(end - i, remain > 0 ? static_cast<int>(std::min<int32_t>(remain, 256)) : 0));
  ts.push_bytes(r.data.data() + i, take);
  ts.remain = remain - take;
  i += take;
  // Bytes beyond the window are dropped, the rest of the record with them.
  if (ts.remain <= 0 && i < r.len) count_source_drop(cx, r.address + i - top, r.len - i);
  r.next = ts.remain <= 0 ? r.len : i;
}

bool decode_into_ring(Context& cx, TransferState& ts, MediaFile& f, int64_t address, int len,
                      int& sum, int& ck, bool& bad) {
  const std::size_t digits = 2 * static_cast<std::size_t>(len) + 2;
  if (len > kRecordPiece || f.buffered() < digits) return false;
  const int64_t s = address - cx.job.top_adrs;
  if (s < 0 || s + len > cx.job.total_ad_n) return false;
  ts.src_adrs = static_cast<int32_t>(s);
  gibs(cx);
  const uint8_t* p = f.peek();
  const int at = (ts.new_start + ts.pending) & kRingMask;
  int16_t* q = ts.src_q.data();
  unsigned flags = 0;
  int acc = 0;
  for (int i = 0; i < len; ++i) {
    unsigned v = hex_table::pair_value(p[2 * i], p[2 * i + 1]);
    flags |= v;
    q[(at + i) & kRingMask] = static_cast<int16_t>(v & 0xFF);
    acc += static_cast<int>(v & 0xFF);
  }
  unsigned c = hex_table::pair_value(p[2 * len], p[2 * len + 1]);
  flags |= c;
  sum += acc;
  ck = static_cast<int>(c & 0xFF);
  bad = flags > 0xFF;
  f.advance(bad ? digits_before_failure(p, digits) : digits);
  return true;
}

void accept_decoded(TransferState& ts, int len) {
  ts.pending = static_cast<int16_t>(ts.pending + len);
  ts.remain -= len;
}

int32_t failed_record_address(Context& cx, TransferState& ts, int64_t address, int len) {
  ts.src_adrs = record_source_address(address, cx.job.top_adrs);
  gibs(cx);
  if (ts.src_adrs < 0) ts.src_adrs = static_cast<int32_t>(std::min<int64_t>(ts.src_adrs + len, 0));
  return ts.src_adrs;
}

}  // namespace rw

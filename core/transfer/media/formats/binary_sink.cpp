#include "core/transfer/media/formats/binary_sink.h"

#include <algorithm>
#include <vector>

#include "core/base/services/message.h"
#include "core/base/state/context.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/strf.h"
#include "core/transfer/media/formats/binary_media.h"
#include "core/transfer/media/held_addresses.h"
#include "core/transfer/transfer_state.h"

namespace rw {

namespace {

// Where two records give the same address the later byte is kept; the
// operator hears of it once, with the first such address.
void note_repeats(Context& cx, TransferState& ts) {
  const BinaryWriteState& st = binary_write_state(ts);
  if (st.repeats == 0) return;
  const std::string text = strf(
      "%lld %s given for addresses that held one already: the later kept, the first at address %s",
      static_cast<long long>(st.repeats), st.repeats == 1 ? "byte was" : "bytes were",
      lx(st.repeat_first).c_str());
  cx.outcome.note(text);
  cx.fe->fe_note(text, Tone::normal);
}

// The report's figures from the file: the addresses below end that hold
// data, and their bytes in address order.
void figures_from_file(const MediaFile& f, const HeldAddresses& held, int64_t end,
                       TransferReport& rep) {
  rep.data_bytes = held.count_below(end);
  int32_t low = 0;
  int32_t high = -1;
  if (!held.bounds_below(end, low, high)) {
    low = 0;
    high = -1;
  }
  rep.sink_low = low;
  rep.sink_high = high;
  DataChecksums sums;
  constexpr int kPiece = 1 << 16;
  std::vector<uint8_t> bytes(kPiece);
  std::vector<uint8_t> flags(kPiece);
  for (int64_t at = 0; at < end; at += kPiece) {
    const int n = static_cast<int>(std::min<int64_t>(kPiece, end - at));
    held.mark(static_cast<int32_t>(at), n, flags.data());
    if (std::find(flags.begin(), flags.begin() + n, 1) == flags.begin() + n) continue;
    if (!f.read_at(at, bytes.data(), static_cast<std::size_t>(n))) break;
    for (int i = 0; i < n;) {
      if (flags[static_cast<std::size_t>(i)] == 0) {
        ++i;
        continue;
      }
      int j = i;
      while (j < n && flags[static_cast<std::size_t>(j)] != 0) ++j;
      sums.add(bytes.data() + i, static_cast<std::size_t>(j - i));
      i = j;
    }
  }
  rep.sums = sums;
}

}  // namespace

bool place_below_end(Context& cx, TransferState& ts, int32_t at, const uint8_t* p, int n) {
  BinaryWriteState& st = binary_write_state(ts);
  if (!cx.media.write_file.write_at(at, p, static_cast<std::size_t>(n))) return false;
  for (int i = 0; i < n; ++i) {
    if (st.held.place(at + i) && st.repeats++ == 0) st.repeat_first = at + i;
  }
  st.placed += n;
  return true;
}

bool take_below_end(Context& cx, TransferState& ts, int n) {
  if (!cx.media.write_file.can_seek()) {
    TransferReport& rep = cx.media.report;
    for (int i = 0; i < n; ++i) {
      const int32_t a = ts.wt_adrs;
      if (ts.take() < 0) continue;
      ts.not_placed();
      if (rep.unplaced++ == 0) rep.unplaced_first = a;
    }
    return true;
  }
  // The data bytes between holes, each stretch in one write.
  uint8_t bytes[kRingSize];
  int len = 0;
  int32_t start = 0;
  bool ok = true;
  for (int i = 0; i < n; ++i) {
    const int32_t a = ts.wt_adrs;
    const int16_t u = ts.take();
    if (u >= 0) {
      if (len == 0) start = a;
      bytes[len++] = static_cast<uint8_t>(u);
    }
    if ((u < 0 || i == n - 1) && len > 0) {
      ok = ok && place_below_end(cx, ts, start, bytes, len);
      len = 0;
    }
  }
  return ok;
}

bool settle_binary_sink(Context& cx) {
  TransferState& ts = run_state(cx);
  const MediaFile& f = cx.media.write_file;
  const BinaryWriteState& st = binary_write_state(ts);
  note_repeats(cx, ts);
  // A file written only in order: what the writer took is what it holds,
  // up to a failure, which the marks settle.
  if (!f.can_seek()) return false;
  if (st.placed == 0 && !f.failed()) return true;
  const int64_t end = std::min<int64_t>(st.written, f.given());
  figures_from_file(f, st.held, end, cx.media.report);
  return true;
}

}  // namespace rw

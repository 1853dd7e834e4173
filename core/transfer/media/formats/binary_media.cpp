#include "core/transfer/media/formats/binary_media.h"

#include <algorithm>

#include "core/base/services/interrupt.h"
#include "core/transfer/media/formats/binary_sink.h"
#include "core/transfer/media_messages.h"
#include "core/transfer/transfer.h"
#include "core/transfer/transfer_state.h"

namespace rw {

namespace {

constexpr int kChunk = kBinaryChunk;

ReadStatus read_failure(Context& cx) {
  // A request to stop ends a read that waits on a pipe (EINTR): no read
  // error, the engine stops the run.
  if (interrupted(cx)) return ReadStatus::more;
  post(cx, "File read error", Tone::alert);
  note_file_reason(cx, cx.media.read_file);
  return ReadStatus::read_error;
}

// The window ended before the file did. Where the window was everything
// (or clip_window cut it at the medium's last address), the bytes the file
// still holds there are dropped unasked: counted for the report, from the
// file's size, or for a stream (a pipe, /dev/zero) what has arrived.
void count_file_tail(Context& cx, MediaFile& f) {
  const int64_t asked = cx.media.asked_total;
  const int64_t cut = cx.job.total_ad_n;
  if (asked < 0 || (asked <= cut && asked < kTotalAll)) return;
  const int64_t at = f.offset();  // the file offset of the window's end
  const int64_t limit = asked >= kTotalAll ? INT64_MAX : int64_t{cx.job.top_adrs} + asked;
  TransferReport& rep = cx.media.report;
  int64_t n = 0;
  const int64_t size = f.regular_size();
  if (size >= 0) {
    n = std::min(size, limit) - at;
  } else {
    n = std::min(static_cast<int64_t>(f.fill_buffer()), limit - at);
    rep.source_more = n > 0;
  }
  if (n <= 0) return;
  if (rep.source_dropped == 0) rep.source_first = static_cast<int32_t>(at);
  rep.source_dropped += n;
}

}  // namespace

ReadStatus binary_rd(Context& cx) {
  TransferState& ts = run_state(cx);
  MediaFile& f = cx.media.read_file;
  const int32_t top = cx.job.top_adrs;
  ts.src_adrs = ts.read_pos - top;
  if (ts.src_adrs < 0) {
    const int64_t want = -int64_t{ts.src_adrs};
    // In pieces: a stream (a pipe, /dev/zero) is read to get there, and a
    // request to stop ends the run meanwhile (the engine sees it).
    constexpr int64_t kSkipPiece = int64_t{1} << 20;
    int64_t got = 0;
    while (got < want) {
      if (interrupted(cx)) return ReadStatus::more;
      const int64_t n = std::min(kSkipPiece, want - got);
      const int64_t done = f.skip(n);
      got += done;
      if (done < n) break;
    }
    if (got < want) {
      // A failing stream is a read error, not the end of the file.
      if (f.get() == MediaFile::kError) return read_failure(cx);
      ts.end_of_data = true;
      return ReadStatus::end;
    }
    ts.read_pos = top;
    ts.src_adrs = 0;
  }
  gibs(cx);
  // The units the window still wants from this chunk, copied straight from
  // the file's buffer; fewer arrive only at the end of the file.
  const int want = ts.remain <= 0 ? 0 : (ts.remain < kChunk ? static_cast<int>(ts.remain) : kChunk);
  int got = 0;
  while (got < want) {
    std::size_t avail = f.fill_buffer();
    if (avail == 0) break;
    int n = want - got;
    if (static_cast<std::size_t>(n) > avail) n = static_cast<int>(avail);
    ts.push_bytes(f.peek(), n);
    f.advance(static_cast<std::size_t>(n));
    got += n;
  }
  ts.read_pos += got;
  ts.remain -= got;
  if (got < want) {
    if (f.status() == MediaFile::kError) return read_failure(cx);
    ts.end_of_data = true;
    return ReadStatus::end;
  }
  if (got < kChunk) {  // the window is exhausted
    count_file_tail(cx, f);
    ts.end_of_data = true;
    return ReadStatus::end;
  }
  return ReadStatus::more;
}

int16_t binary_wt(Context& cx, int16_t n) {
  TransferState& ts = run_state(cx);
  MediaFile& f = cx.media.write_file;
  BinaryWriteState& st = binary_write_state(ts);
  ts.settle_sink = settle_binary_sink;
  if (st.written < ts.wt_adrs) {
    // The gap up to the first unit, or across a jump forwards: FFh.
    if (!f.fill(0xFF, int64_t{ts.wt_adrs} - st.written)) return file_write_failure(cx, ts, n);
    st.written = ts.wt_adrs;
  }
  int16_t rest = n;
  if (rest > 0 && ts.wt_adrs < st.written) {
    // After a jump backwards: the units below the file's end.
    const int16_t below = static_cast<int16_t>(std::min<int32_t>(rest, st.written - ts.wt_adrs));
    rest = static_cast<int16_t>(rest - below);
    if (!take_below_end(cx, ts, below)) return file_write_failure(cx, ts, rest);
  }
  if (rest > 0) {
    // The usual case: every unit continues the file.
    uint8_t* out = f.reserve(static_cast<std::size_t>(rest));
    if (out == nullptr) return file_write_failure(cx, ts, rest);
    const int32_t at = ts.wt_adrs;
    if (ts.take_bytes(out, rest)) {  // a hole (-1) has the low byte FFh
      st.held.append_data(at, rest);
    } else {
      // Holes among them: the units are still in the ring, just behind its head.
      for (int16_t i = 0; i < rest; ++i)
        st.held.append(at + i, ts.sink_q[(ts.sink_head - rest + i) & kRingMask] >= 0);
    }
    f.commit(static_cast<std::size_t>(rest));
    st.written += rest;
  }
  if (ts.final_call && !f.flush()) return file_write_failure(cx, ts, 0);
  return 0;
}

}  // namespace rw

// The binary file medium in spans: straight from and into the files' buffers.
#include <algorithm>
#include <cstring>

#include "core/base/state/context.h"
#include "core/transfer/media/formats/binary_media.h"
#include "core/transfer/media/formats/binary_sink.h"
#include "core/transfer/media/span_media.h"
#include "core/transfer/transfer_state.h"

namespace rw {

int binary_span_rd(Context& cx, int32_t at, int max, Span& span) {
  TransferState& ts = run_state(cx);
  MediaFile& f = cx.media.read_file;
  // The run continues at the read position, in whole chunks of the unit
  // reader (the skip up to top_adrs, the last short chunk and the end of the
  // file are the unit reader's).
  if (int64_t{ts.read_pos} - cx.job.top_adrs != at || at % kBinaryChunk != 0) return 0;
  const std::size_t avail = f.fill_buffer();
  int n = avail < static_cast<std::size_t>(max) ? static_cast<int>(avail) : max;
  n -= n % kBinaryChunk;
  if (n <= 0) return 0;
  span.data = f.peek();  // stays put until the next refill, in a later reader call
  for (int e = kBinaryChunk; e <= n; e += kBinaryChunk) span.end_chunk(e);
  f.advance(static_cast<std::size_t>(n));
  ts.read_pos += n;
  return n;
}

int binary_span_wt(Context& cx, const uint8_t* p, int n) {
  TransferState& ts = run_state(cx);
  MediaFile& f = cx.media.write_file;
  BinaryWriteState& st = binary_write_state(ts);
  ts.settle_sink = settle_binary_sink;
  int done = 0;
  if (ts.wt_adrs < st.written) {
    // After a jump backwards: the bytes below the file's end go in place
    // (a file that cannot seek back: the unit writer counts them).
    if (!f.can_seek()) return 0;
    const int below = static_cast<int>(std::min<int64_t>(n, int64_t{st.written} - ts.wt_adrs));
    if (!place_below_end(cx, ts, ts.wt_adrs, p, below)) return 0;  // the unit writer reports it
    ts.wt_adrs += below;
    done = below;
  }
  if (done < n && st.written < ts.wt_adrs) {
    // The gap up to the run (a jump forwards) is filled with FFh.
    if (!f.fill(0xFF, int64_t{ts.wt_adrs} - st.written)) return 0;
    st.written = ts.wt_adrs;
  }
  // Whole blocks into the file's buffer, which is handed on where the unit
  // writer would hand it on: when a block no longer fits.
  const std::size_t block = static_cast<std::size_t>(ts.block_size);
  while (done < n) {
    uint8_t* out = f.reserve(block);
    if (out == nullptr) return done;  // the unit writer reports it
    const std::size_t room = (f.capacity() - f.buffered_out()) / block * block;
    const std::size_t rest = static_cast<std::size_t>(n - done);
    const std::size_t chunk = rest < room ? rest : room;
    std::memcpy(out, p + done, chunk);
    f.commit(chunk);
    st.held.append_data(ts.wt_adrs, static_cast<int32_t>(chunk));
    done += static_cast<int>(chunk);
    ts.wt_adrs += static_cast<int32_t>(chunk);
    st.written += static_cast<int32_t>(chunk);
  }
  return done;
}

}  // namespace rw

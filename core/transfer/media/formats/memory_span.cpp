// The buffer as a span source and sink.
#include "core/base/state/context.h"
#include "core/transfer/media/formats/memory_media.h"
#include "core/transfer/media/span_media.h"
#include "core/transfer/transfer_state.h"

namespace rw {

int memory_span_rd(Context& cx, int32_t at, int max, Span& span) {
  TransferState& ts = run_state(cx);
  // Without a buffer the unit reader reports it. A copy inside the buffer
  // reads and writes the same bytes: it stays with the unit path, whose
  // order of reading and writing decides what an overlap gives.
  if (!cx.buffer.allocated() || cx.media.writer == memory_wt) return 0;
  // The run continues at the read position, in whole chunks of the unit reader.
  if (int64_t{ts.read_pos} - cx.job.top_adrs != at || at % kMemoryChunk != 0) return 0;
  const int n = max - max % kMemoryChunk;
  if (n <= 0) return 0;
  const BufferMemory& b = cx.buffer;
  uint8_t* out = span.scratch.data();
  const int32_t from = ts.read_pos;
  for (int i = 0; i < n; ++i) out[i] = b.get(from + i);
  for (int e = kMemoryChunk; e <= n; e += kMemoryChunk) span.end_chunk(e);
  span.data = out;
  ts.read_pos += n;
  return n;
}

int memory_span_wt(Context& cx, const uint8_t* p, int n) {
  // Without a buffer the unit writer reports it.
  if (!cx.buffer.allocated()) return 0;
  TransferState& ts = run_state(cx);
  BufferMemory& b = cx.buffer;
  for (int i = 0; i < n; ++i) b.put(ts.wt_adrs + i, p[i]);
  ts.wt_adrs += n;
  return n;
}

}  // namespace rw

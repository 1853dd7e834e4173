/*
 * Moves units between the buffer and the run's queues. The reader pushes up to kMemoryChunk units
 * from read_pos on and counts remain down; the writer takes n units and stores them from wt_adrs
 * on. Both ask memory_ready first and keep their positions in the run's TransferState.
 */
#include "core/transfer/media/formats/memory_media.h"

#include "core/transfer/media_messages.h"
#include "core/transfer/transfer.h"
#include "core/transfer/transfer_state.h"

namespace rw {

bool memory_ready(Context& cx) {
  if (cx.buffer.allocated()) return true;
  TransferState& ts = run_state(cx);
  // Reported once per run; err_count above 1 stops the run.
  if (cx.job.err_count < 100) {
    post(cx, "Memory not allocated", Tone::alert);
    cx.job.err_count = 100;
  }
  ts.end_of_data = true;
  return false;
}

ReadStatus memory_rd(Context& cx) {
  TransferState& ts = run_state(cx);
  if (!memory_ready(cx)) return ReadStatus::read_error;
  const int32_t top = cx.job.top_adrs;
  ts.src_adrs = ts.read_pos - top;
  // A read position below the window's top is moved up to it, so the source address starts at 0.
  if (ts.src_adrs < 0) {
    ts.read_pos = top;
    ts.src_adrs = 0;
  }
  gibs(cx);
  const BufferMemory& b = cx.buffer;
  for (int i = 0; i < kMemoryChunk; ++i) {
    if (ts.remain <= 0) {
      ts.end_of_data = true;
      return ReadStatus::end;
    }
    --ts.remain;
    ts.push(b.get(ts.read_pos));
    ++ts.read_pos;
  }
  return ReadStatus::more;
}

int16_t memory_wt(Context& cx, int16_t n) {
  TransferState& ts = run_state(cx);
  if (!memory_ready(cx)) {
    for (int16_t i = 0; i < n; ++i) ts.take();
    return -1;
  }
  BufferMemory& b = cx.buffer;
  for (int16_t i = 0; i < n; ++i) {
    // Read before take(), which moves wt_adrs on to the next unit.
    int32_t a = ts.wt_adrs;
    int16_t u = ts.take();
    if (u >= 0) b.put(a, u);
  }
  return 0;
}

}  // namespace rw

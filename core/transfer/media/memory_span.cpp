// The buffer as a span sink.
#include "core/base/state/context.h"
#include "core/transfer/media/span_media.h"
#include "core/transfer/transfer_state.h"

namespace rw {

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

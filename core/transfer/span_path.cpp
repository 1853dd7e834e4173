#include "core/transfer/span_path.h"

#include <algorithm>

#include "core/base/state/context.h"
#include "core/transfer/transfer_state.h"

namespace rw {

namespace {

// The alignment keeps every byte at its address: one to one (mode A).
bool one_to_one(const JobParams& job) {
  return job.elmnt_rd == 1 && job.elmnt_wt == 1 && job.almnt[0] == 0;
}

}  // namespace

SpanPath::SpanPath(Context& cx, TransferState& ts) : cx_(cx), ts_(ts) {
  // The serial number is laid over the units on their way to the sink.
  if (!cx.media.span_path || cx.media.serial_on || !one_to_one(cx.job)) return;
  reader_ = span_reader_of(cx.media.reader);
  writer_ = cx.media.dry_run ? cx.media.check_span_writer : span_writer_of(cx.media.writer);
}

bool SpanPath::stop() const { return ts_.end_of_data || cx_.job.err_count > 1; }

bool SpanPath::round() {
  if (reader_ == nullptr || writer_ == nullptr) return false;
  TransferState& ts = ts_;
  const JobParams& job = cx_.job;
  // Only a run whose units are all mapped and whose writer calls stand at
  // the sink's next address continues as a span.
  if (ts.end_of_data || ts.pending != 0 || ts.q_count != 0) return false;
  const int64_t w = int64_t{ts.q_base} + job.ofst_wt;
  if (w < 0 || w != int64_t{ts.wt_adrs} + ts.sink_count) return false;
  const int64_t room = std::min({int64_t{Span::kBytes}, int64_t{job.total_ad_n} - ts.q_base,
                                 int64_t{job.Maxad1b_wt} + 1 - w});
  if (room <= 0) return false;
  span_.chunks = 0;
  const int n = reader_(cx_, ts.q_base, static_cast<int>(room), span_);
  if (n <= 0) return false;
  write(n);
  return true;
}

int SpanPath::chunk_end(int at) {
  while (span_.ends[static_cast<std::size_t>(chunk_)] <= at) ++chunk_;
  return span_.ends[static_cast<std::size_t>(chunk_)];
}

bool SpanPath::feed_until(int limit) {
  while (done_ < limit) {
    const int end = chunk_end(done_);
    const int to = std::min(end, limit);
    feed_units(cx_, ts_, span_.data + done_, to - done_);
    done_ = to;
    if (stop()) {
      // The unit path would still hand on the rest of this reader call.
      feed_units(cx_, ts_, span_.data + done_, end - done_);
      done_ = end;
      return false;
    }
  }
  return true;
}

void SpanPath::write(int n) {
  TransferState& ts = ts_;
  const uint8_t* p = span_.data;
  const int block = ts.block_size;
  done_ = 0;
  chunk_ = 0;
  // Up to the first block boundary through the rings (it completes the
  // block that the unit path has begun).
  const int32_t w = ts.wt_adrs + ts.sink_count;
  if (!feed_until(std::min(n, (block - (w & ts.block_mask)) & ts.block_mask))) return;
  TransferReport& rep = cx_.media.report;
  // The span writer starts at a block boundary with the rings empty.
  while (n - done_ >= block && ts.sink_count == 0 && (ts.wt_adrs & ts.block_mask) == 0) {
    const int whole = (n - done_) / block * block;
    const int32_t at = ts.wt_adrs;
    ts.file_marks.before_call(at, true);
    const int k = writer_(cx_, p + done_, whole);
    if (k > 0) {
      if (rep.data_bytes == 0 || at < rep.sink_low) rep.sink_low = at;
      if (rep.data_bytes == 0 || at + k - 1 > rep.sink_high) rep.sink_high = at + k - 1;
      rep.data_bytes += k;
      rep.in_window += k;
      rep.sums.add(p + done_, static_cast<std::size_t>(k));
      rep.span_bytes += k;
      ts.q_base += k;
      done_ += k;
    }
    // What a failing file will be known to hold, as after a unit writer call.
    mark_file_sink(cx_, ts);
    // The unit writer takes the rest of this reader call (and reports what
    // made the span writer stop there).
    if (k < whole && !feed_until(chunk_end(done_))) return;
  }
  // The rest waits in the rings for the next block or the flush.
  feed_until(n);
}

}  // namespace rw

/*
 * Keeps report figures paired with file lengths, so that after a failed write the report can be
 * cut back to what the file holds. Each writer call is bracketed by before_call and after_call,
 * which queue a mark; marks the file has accepted are folded into the first. After a failure the
 * latest covered mark is restored, and data read back from the file may extend it.
 */
#include "core/transfer/file_sink_marks.h"

#include <algorithm>

#include "core/base/state/media_file.h"
#include "core/base/state/transfer_report.h"
#include "core/transfer/media/record_data.h"

namespace rw {

void FileSinkMarks::confirm(int64_t accepted) {
  // The last mark within accepted becomes the new marks_[0]: with ends 0, 100, 200, 300 and 250
  // accepted, the first two go and 200 leads.
  std::size_t last = 0;
  while (last + 1 < marks_.size() && marks_[last + 1].file_end <= accepted) ++last;
  if (last > 0) marks_.erase(marks_.begin(), marks_.begin() + static_cast<std::ptrdiff_t>(last));
}

void FileSinkMarks::after_call(const TransferReport& rep, const MediaFile& f) {
  if (f.failed()) return;  // nothing after the failure reaches the file
  const FileSinkMark m{f.given(), rep.data_bytes, rep.sink_low, rep.sink_high,
                       rep.sums,  start_,         span_};
  if (marks_.size() > 1 && marks_.back().file_end == m.file_end) {
    marks_.back() = m;  // a call that gave the file nothing
  } else {
    if (marks_.size() >= kMaxMarks) {
      // marks_[0] stays as the fallback; the oldest 16384 marks after it go.
      marks_.erase(marks_.begin() + 1, marks_.begin() + 1 + kMaxMarks / 2);
    }
    marks_.push_back(m);
  }
  if (marks_.size() > 1 && marks_[1].file_end <= f.accepted()) confirm(f.accepted());
}

void FileSinkMarks::keep_what_the_file_holds(TransferReport& rep, const MediaFile& f) const {
  const int64_t held = f.accepted();
  // marks_ always has an element, so the search can end at 0 untested.
  std::size_t i = marks_.size() - 1;
  while (i > 0 && marks_[i].file_end > held) --i;
  const FileSinkMark& m = marks_[i];
  rep.data_bytes = m.data_bytes;
  rep.sink_low = m.sink_low;
  rep.sink_high = m.sink_high;
  rep.sums = m.sums;
  // The call after the mark (the one that failed, when no mark follows).
  const bool span = i + 1 < marks_.size() ? marks_[i + 1].span : span_;
  // A failed call leaves no mark, so its start and span are still in start_ and span_.
  const int32_t start = i + 1 < marks_.size() ? marks_[i + 1].start : start_;
  if (!span || !f.text() || held <= m.file_end) return;
  std::vector<uint8_t> text(static_cast<std::size_t>(held - m.file_end));
  if (!f.read_at(m.file_end, text.data(), text.size())) return;
  std::vector<uint8_t> data;
  whole_record_data(text.data(), text.size(), data);
  if (data.empty()) return;
  const int32_t last = static_cast<int32_t>(start + static_cast<int64_t>(data.size()) - 1);
  // With no data counted yet the old bounds mean nothing and are replaced, not widened.
  if (rep.data_bytes == 0 || start < rep.sink_low) rep.sink_low = start;
  if (rep.data_bytes == 0 || last > rep.sink_high) rep.sink_high = last;
  rep.data_bytes += static_cast<int64_t>(data.size());
  rep.sums.add(data.data(), data.size());
}

}  // namespace rw

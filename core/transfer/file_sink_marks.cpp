#include "core/transfer/file_sink_marks.h"

#include "core/base/state/media_file.h"
#include "core/base/state/transfer_report.h"

namespace rw {

void FileSinkMarks::after_call(const TransferReport& rep, const MediaFile& f) {
  if (f.failed()) return;  // nothing after the failure reaches the file
  if (f.accepted() >= last_.file_end) confirmed_ = last_;
  last_ = {f.given(), rep.data_bytes, rep.sink_low, rep.sink_high, rep.sums};
  if (f.accepted() >= last_.file_end) confirmed_ = last_;
}

void FileSinkMarks::keep_what_the_file_holds(TransferReport& rep) const {
  rep.data_bytes = confirmed_.data_bytes;
  rep.sink_low = confirmed_.sink_low;
  rep.sink_high = confirmed_.sink_high;
  rep.sums = confirmed_.sums;
}

}  // namespace rw

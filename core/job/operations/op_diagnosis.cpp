#include "core/job/operations/op_diagnosis.h"

#include <utility>

#include "core/base/services/silent_front_end.h"
#include "core/base/state/context.h"
#include "core/board/power_sequence.h"
#include "core/device/category_table.h"
#include "core/job/operations/operations.h"
#include "core/transfer/diagnosis/compare_diagnosis.h"
#include "core/transfer/job_files.h"
#include "core/transfer/media/formats/rom_media.h"
#include "core/transfer/media/media_codes.h"
#include "core/transfer/transfer.h"

namespace rw {

namespace {

// What a run changes that belongs to the operation: put back when the
// extra read has run, so that every report is the operation's own. The
// front end hears nothing of the extra read (a reader posts what it finds
// wrong in the source, a run its progress).
class RunStateKept {
 public:
  explicit RunStateKept(Context& cx)
      : cx_(cx),
        outcome_(cx.outcome),
        report_(cx.media.report),
        err_count_(cx.job.err_count),
        writer_(cx.media.writer),
        sink_limit_(cx.job.Maxad1b_wt),
        fe_(cx.fe) {
    cx_.fe = &quiet_;
  }
  ~RunStateKept() {
    cx_.outcome = std::move(outcome_);
    cx_.media.report = report_;
    cx_.job.err_count = err_count_;
    cx_.media.writer = writer_;
    cx_.job.Maxad1b_wt = sink_limit_;
    cx_.fe = fe_;
    cx_.media.dry_run = false;
    cx_.media.pass = "transfer";
  }
  RunStateKept(const RunStateKept&) = delete;
  RunStateKept& operator=(const RunStateKept&) = delete;

 private:
  Context& cx_;
  Outcome outcome_;
  TransferReport report_;
  int16_t err_count_;
  MediaWriter writer_;
  int32_t sink_limit_;
  FrontEnd* fe_;
  SilentFrontEnd quiet_;
};

// The source once more through the window, each unit beside what the part
// holds there; nothing is posted, counted or recorded.
void read_window_again(Context& cx) {
  const RunStateKept kept(cx);
  if (open_read_file(cx) != 0) return;
  if (power_up_read(cx) != 0) {
    close_job(cx);
    return;
  }
  // The operation has bound its write medium again: the sink is the part.
  cx.media.writer = rom_compare_rd;
  cx.job.Maxad1b_wt = maxad1b_of(cx.device.setup);
  cx.media.dry_run = true;
  cx.media.pass = "diagnosis";
  transfer(cx);
  close_job(cx);
}

}  // namespace

CompareDiagnosis::CompareDiagnosis(Context& cx) : cx_(cx) { cx_.media.compare.start(); }

CompareDiagnosis::~CompareDiagnosis() { cx_.media.compare.clear(); }

void CompareDiagnosis::finish(bool part) {
  if (!part || !cx_.outcome.failed() || !cx_.media.compare.any_difference()) return;
  if (cx_.media.diagnose_read && read_medium(cx_, cx_.job.read_fmt) != Medium::rom)
    read_window_again(cx_);
  post_compare_diagnosis(cx_);
}

}  // namespace rw

// Follows the operations of a run (JobObserver): makes a JobRecord of each
// from its outcome (cx.outcome) when it ends, writes its result line (line
// mode, standard error) and its job log line, runs the dry run in place of a
// Write when asked, and keeps what batch mode's exit status needs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/base/services/job_observer.h"
#include "core/job/batch/batch_status.h"
#include "core/job/log/job_log.h"
#include "core/job/log/job_record.h"
#include "core/job/log/run_stamp.h"

namespace rw {

class BatchFrontEnd;

struct RecorderOptions {
  // The result line of each operation: on standard error in line mode, as
  // the operation's last line in romwriter's message window.
  bool result_line = true;
  bool dry_run = false;       // a Write runs as a dry run
  JobLogFile* log = nullptr;  // the job log, open; null: none
  // What names the run in its records, and the wall clock of their start
  // and end (milliseconds since 1970): fixed in tests.
  RunStamp stamp = run_stamp(wall_clock_ms());
  std::function<int64_t()> wall_ms = wall_clock_ms;
  // The front end laid over the program's (line mode): batch mode's usage
  // errors and the first alert of each operation. Null: none.
  BatchFrontEnd* front = nullptr;
};

class JobRecorder : public JobObserver {
 public:
  explicit JobRecorder(RecorderOptions options) : options_(std::move(options)) {}

  bool run_instead(Context& cx) override;
  void board_problem(std::string_view line, bool fails) override;
  void operation_ended(Context& cx) override;

  // What batch mode's status needs to know of the run's operations so far.
  const RunOutcome& run() const { return run_; }

  // A production run (--repeat) starts its part-th part (1, 2 ...): the
  // records that follow carry that number.
  void start_part(int part) {
    part_ = part;
    part_ended_ = false;
  }
  // The outcome of the operation that ended last in this part; null when
  // none has ended in it.
  const Outcome* part_outcome() const { return part_ended_ ? &part_outcome_ : nullptr; }

 private:
  RecorderOptions options_;
  int part_ = 1;
  bool part_ended_ = false;
  Outcome part_outcome_;
  JobRecord record_;  // the operation in progress: its board problems so far
  RunOutcome run_;
};

}  // namespace rw

// Follows the operations of a run (JobObserver): keeps a JobRecord of each,
// writes its result line (line mode, standard error) and its job log line,
// runs the dry run in place of a Write when asked, and knows the outcome
// that batch mode's exit status needs.
#pragma once

#include <string>

#include "core/base/services/job_observer.h"
#include "core/job/batch_status.h"
#include "core/job/job_record.h"

namespace rw {

class BatchFrontEnd;

struct RecorderOptions {
  bool result_line = true;  // line mode: the result line on standard error
  bool dry_run = false;     // a Write runs as a dry run
  std::string log_file;     // empty: no job log
  // The front end laid over the program's (line mode): batch mode's usage
  // errors and the first alert of each operation. Null: none.
  BatchFrontEnd* front = nullptr;
};

class JobRecorder : public JobObserver {
 public:
  explicit JobRecorder(RecorderOptions options) : options_(std::move(options)) {}

  bool run_instead(Context& cx) override;
  void transfer_ended(Context& cx, int result) override;
  void check_ended(Context& cx, int result) override;
  void board_problem(std::string_view line, bool fails) override;
  void operation_ended(Context& cx) override;

  // What batch mode's status needs to know of the run so far.
  JobOutcome outcome() const;
  // The exit status in batch mode for today's status.
  int batch_exit(int today) const { return batch_status(today, outcome()); }
  // The record of the last operation that ended.
  const JobRecord& last() const { return record_; }

 private:
  RecorderOptions options_;
  JobRecord record_;
  std::vector<PassRecord> checks_;  // the check passes before programming
  int16_t exit_before_ = 3;
  bool usage_error_ = false;
  bool log_failed_ = false;
};

}  // namespace rw

// The exit status of batch mode, made from the status the program gives
// today (romwriter_tty: 3 nothing ran, 5 the last transfer went well, 0
// something failed; 1 a fatal configuration error or internal check) and
// from what the run did. The one place where the two tables meet: whatever
// decides today's status carries over.
#pragma once

namespace rw {

struct JobOutcome {
  // A question the options left open and no default answers, an option
  // refused, an operation that ended on its "Exit" path, or a long option
  // that could not be read: the job never started.
  bool usage_error = false;
  // The job log could not take the record of a job.
  bool log_failed = false;
};

inline constexpr int kBatchOk = 0;
inline constexpr int kBatchFailed = 1;
inline constexpr int kBatchUsage = 2;

// 0 the job did what it was asked with nothing failed; 1 it failed (every
// case of today's status 0); 2 a usage or configuration error (today's 1,
// or a usage error of the run).
int batch_status(int today, const JobOutcome& outcome);

}  // namespace rw

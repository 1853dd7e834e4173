// romwriter_tty's two exit statuses, both made from the outcome of the
// operations (outcome.h) and nothing else.
//
// Without --batch (the program's own): 3 nothing ran, 5 the last transfer
// went well, 0 something failed; 1 a fatal configuration error or an
// internal check (which never reaches an outcome: the program ends there).
// With --batch the conventional one: 0 the job did what it was asked, 1 it
// failed, 2 a usage or configuration error.
#pragma once

#include "core/base/state/outcome.h"

namespace rw {

inline constexpr int kBatchOk = 0;
inline constexpr int kBatchFailed = 1;
inline constexpr int kBatchUsage = 2;

// The status without --batch once an operation has ended with `outcome`,
// the status before it being `before`: a failure makes it 0, a transfer
// that ran without one 5; an operation that ran no transfer and failed
// nothing (a question, a refused parameter, a cancelled command, a single
// address, an erase check that went well) leaves it as it was.
int line_status_after(int before, const Outcome& outcome);

// What batch mode's status needs to know of a run: the worst of its
// operations, and the job log.
struct RunOutcome {
  bool usage_error = false;    // an operation never started: a refused or missing parameter
  bool failed = false;         // an operation failed
  bool log_failed = false;     // the job log could not take a record
  bool serial_failed = false;  // the serial file could not take the next number
  void add(const Outcome& o) {
    if (o.usage_error()) {
      usage_error = true;
    } else if (o.failed()) {
      failed = true;
    }
  }
};

// The status with --batch. fatal: the program ended on a fatal
// configuration error or an internal check (its own status 1).
int batch_status(bool fatal, const RunOutcome& run);

}  // namespace rw

/*
 * The first test that applies decides either status, so the order of the tests is the rule.
 */
#include "core/job/batch/batch_status.h"

namespace rw {

int line_status_after(int before, const Outcome& outcome) {
  if (outcome.usage_error()) return before;  // nothing was tried
  if (outcome.failed()) return 0;
  if (outcome.transfer_ran) return 5;
  return before;
}

int batch_status(bool fatal, const RunOutcome& run) {
  // Tested before the failures: a run with both a refused parameter and a failed operation ends
  // with 2, not 1.
  if (fatal || run.usage_error) return kBatchUsage;
  if (run.failed || run.log_failed || run.serial_failed) return kBatchFailed;
  return kBatchOk;
}

}  // namespace rw

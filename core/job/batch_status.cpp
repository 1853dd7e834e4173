#include "core/job/batch_status.h"

namespace rw {

int batch_status(int today, const JobOutcome& outcome) {
  if (today == 1) return kBatchUsage;  // the configuration or an internal check
  if (today == 0) return kBatchFailed;
  if (outcome.usage_error) return kBatchUsage;
  if (outcome.log_failed) return kBatchFailed;
  return kBatchOk;  // 5 a transfer went well, 3 nothing needed one
}

}  // namespace rw

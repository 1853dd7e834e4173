/*
 * Turns a failed standard output into a recorded cause for the operation and a failing exit status
 * for the run, using the table picked from program and arguments.
 */
#include "core/job/output_status.h"

#include <string>

#include "core/base/services/console.h"
#include "core/base/state/context.h"
#include "core/base/state/exit_status.h"
#include "core/job/batch/batch_status.h"

namespace rw {

void note_output_failure(Context& cx) {
  const std::string reason = cx.console->output_error();
  if (reason.empty()) return;
  record_failure(cx, Cause::output_failed, reason);
}

StatusTable status_table(Program program, const BatchArgs& args) {
  // Tested before the program, so romwriter_tty with --batch gets this table, where 0 is success,
  // and not line mode's, where 0 is failure.
  if (args.list_devices || args.batch) return StatusTable::conventional;
  return program == Program::romwriter_tty ? StatusTable::line_mode : StatusTable::none;
}

int status_with_output(int status, bool output_failed, StatusTable table) {
  if (!output_failed) return status;
  switch (table) {
    case StatusTable::line_mode:
      return status == 5 || status == 3 ? 0 : status;
    case StatusTable::conventional:
      return status == kBatchOk ? kBatchFailed : status;
    case StatusTable::none:
      return status;
  }
  return status;
}

}  // namespace rw

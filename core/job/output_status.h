// A run whose standard output failed (a write, a flush, or its close at the
// end: a full disk, /dev/full) has failed: what it printed is lost. The
// console names the reason on standard error once; the operation that
// ran records the cause, and the status the run ends with tells it.
#pragma once

#include "core/job/batch/batch_args.h"

namespace rw {

struct Context;
enum class Program;

// When standard output has failed: the operation failed with
// Cause::output_failed (romwriter_tty's status then becomes 0).
// Called when each operation ends.
void note_output_failure(Context& cx);

// Which table the run's status follows.
enum class StatusTable {
  line_mode,     // romwriter_tty without --batch: 0 something failed
  conventional,  // --batch, --dry-run and --list-devices: 1 failed
  none,          // romwriter's operations: 0 whatever happened
};

StatusTable status_table(Program program, const BatchArgs& args);

// The status of a run, once standard output is known to have failed or not:
// a status that told success tells the failure instead (5 or 3 -> 0 in line
// mode, 0 -> 1 in the conventional table); a failure, a usage or a
// configuration error stays as it is.
int status_with_output(int status, bool output_failed, StatusTable table);

}  // namespace rw

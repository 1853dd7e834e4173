// The end of one run of the engine, as the operation's outcome keeps it: the
// pass with its figures (what the sink took and holds, what a verify read
// back) and the causes that stopped the run or that it counted. Called at
// every exit of transfer(); the data a limit cut off is recorded where the
// engine reports it (report_lost_data).
#pragma once

namespace rw {

struct Context;

enum class RunEnd {
  complete,      // the final writer call was made
  stopped,       // a second counted failure, a failed write file or an interrupt
  source_error,  // a read or checksum error in the source
  not_started,   // no reader or writer, or no alignment
};

void record_run(Context& cx, RunEnd end);

}  // namespace rw

// The program with its long options: the job options turned into their
// letters, batch mode's front end and statuses, the dry run, the device
// list and the job log around run_program (startup.h). The program entry
// has answered --help and --version and installed its services first.
#pragma once

#include "core/job/batch/batch_args.h"

namespace rw {

struct Context;
class OperatorTerminal;

// Runs the program as the arguments ask and returns its exit status: today's
// status, or in batch mode the conventional one (batch_status.h). A usage
// error of the long options is reported on standard error (status 1, in
// batch mode 2) before anything is read.
//
// With --repeat the job runs once per part, the board told of each new
// part; between two parts the operator is asked on terminal whether
// another follows, and after the last a summary of the parts goes to
// standard error. Status 0 only when every part ended OK. Without a
// terminal (null) --repeat is a usage error before anything is powered.
int run_with_long_options(Context& cx, const BatchArgs& args, OperatorTerminal* terminal = nullptr);

}  // namespace rw

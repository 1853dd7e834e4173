// One run of romwriter_tty's long-option face in process, in the current
// directory: its front end over the simulated board seen through a tracing
// port, standard input and output scripted, the clock fixed. A test reads
// what the run printed, how many port accesses it made and what the engine
// reported.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/state/context.h"
#include "core/job/batch/batch_args.h"
#include "core/job/batch/batch_run.h"
#include "platform/board/default_board.h"
#include "platform/board/trace_port.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"
#include "tty/tty_front_end.h"

namespace rw::test {

struct BatchRun {
  int status = -1;
  std::string out;
  std::string err;
  std::size_t port_accesses = 0;
  int64_t span_bytes = 0;  // of the last run of the transfer engine
};

struct BatchRunSetup {
  bool spans = true;                     // the bulk path where it applies
  WriteSeam* seam = nullptr;             // the file replacements' steps
  OperatorTerminal* terminal = nullptr;  // --repeat's questions; none: no terminal
};

inline BatchRun run_batch(const std::vector<std::string>& args, const BatchRunSetup& setup = {}) {
  Context cx(Program::romwriter_tty);
  cx.media.span_path = setup.spans;
  cx.write_seam = setup.seam;
  ScriptConsole console;
  FixedClock clock;
  TtyFrontEnd fe(cx);
  cx.console = &console;
  cx.clock = &clock;
  cx.fe = &fe;
  const auto board = make_default_board(cx);
  TracePort trace(board.get());
  cx.port = &trace;
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  BatchRun r;
  r.status =
      run_with_long_options(cx, parse_batch_args(Program::romwriter_tty, argv), setup.terminal);
  r.out = console.out;
  r.err = console.err;
  r.port_accesses = trace.log.size();
  r.span_bytes = cx.media.report.span_bytes;
  return r;
}

}  // namespace rw::test

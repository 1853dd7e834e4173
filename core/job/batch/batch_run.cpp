#include "core/job/batch/batch_run.h"

#include <string>
#include <vector>

#include "core/base/services/board_port.h"
#include "core/base/services/console.h"
#include "core/base/services/interrupt.h"
#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"
#include "core/base/text/utf8_text.h"
#include "core/job/batch/batch_front_end.h"
#include "core/job/batch/batch_status.h"
#include "core/job/batch/part_prompt.h"
#include "core/job/batch/parts_summary.h"
#include "core/job/device_list.h"
#include "core/job/log/job_log.h"
#include "core/job/log/job_recorder.h"
#include "core/job/long_options.h"
#include "core/job/serial/serial_file.h"
#include "core/job/startup.h"

namespace rw {
namespace {

// Puts the services back as the entry installed them however the run ends.
struct ServicesBack {
  Context& cx;
  FrontEnd* fe = cx.fe;
  Console* console = cx.console;
  ~ServicesBack() {
    cx.fe = fe;
    cx.console = console;
    cx.observer = nullptr;
  }
};

// One run of the job: the program's own status (1: a fatal configuration
// error or an internal check).
int run_job(Context& cx, const std::vector<const char*>& argv, bool batch) {
  try {
    return run_program(cx, argv);
  } catch (const ProgramExit& e) {
    if (!batch) throw;
    return e.status;
  }
}

}  // namespace

int run_with_long_options(Context& cx, const BatchArgs& args, OperatorTerminal* terminal) {
  const std::string name = program_name(cx.program);
  if (!args.error.empty()) {
    cx.console->write_error(name + ": " + args.error + "\nTry '" + name +
                            " --help' for more information.\n");
    return args.batch ? kBatchUsage : 1;
  }
  if (args.list_devices) return list_devices_command(cx, args.list_pattern, args.json);
  if (args.repeat && terminal == nullptr) {
    cx.console->write_error(name +
                            ": option '--repeat' asks for each next part on the terminal "
                            "(/dev/tty), and this run has none\n");
    return kBatchUsage;
  }
  std::string log_error;
  if (!args.log_file.empty() && !job_log_check(args.log_file, log_error)) {
    cx.console->write_error(name + ": job log " + visible_name(args.log_file) + ": " + log_error +
                            "\n");
    return args.batch ? kBatchUsage : 1;
  }

  // The log is opened before any part is powered: a log that cannot take
  // the records stops the run before anything is programmed.
  JobLogFile log;
  if (!args.log_file.empty()) {
    std::string error;
    if (!job_log_open(args.log_file, log, error)) {
      cx.console->write_error(name + ": job log " + args.log_file + ": " + error + "\n");
      return args.batch ? kBatchUsage : 1;
    }
  }

  cx.media.serial = args.serial;
  cx.media.diagnose_read = args.diagnose;
  if (!args.serial.file.empty()) {
    std::string error;
    bool found = false;
    uint32_t next = 0;
    if (!serial_file_read(args.serial.file, next, found, error)) {
      cx.console->write_error(name + ": serial file " + args.serial.file + ": " + error + "\n");
      return args.batch ? kBatchUsage : 1;
    }
    if (found) cx.media.serial.value = next;
  }

  ServicesBack back{cx};
  BatchFrontEnd batch_fe(cx, *cx.fe, args.batch, args.window_given);
  BatchConsole batch_console(*cx.console, args.quiet);
  JobRecorder recorder({.result_line = cx.rules().line_mode,
                        .dry_run = args.dry_run,
                        .log = log.is_open() ? &log : nullptr,
                        .front = &batch_fe});
  cx.observer = &recorder;
  std::vector<std::string> letters = args.letters;
  cx.fe = &batch_fe;
  if (args.batch) {
    cx.console = &batch_console;
    if (cx.rules().confirm_option) letters.emplace_back("-C");
    letters.emplace_back("-Q");
  }
  std::vector<const char*> argv;
  argv.reserve(letters.size());
  for (const std::string& l : letters) argv.push_back(l.c_str());

  int status = 0;
  if (!args.repeat) {
    status = run_job(cx, argv, args.batch);
  } else {
    std::vector<PartEnd> parts;
    for (int part = 1;; ++part) {
      if (cx.port != nullptr) cx.port->insert_part(part);
      recorder.start_part(part);
      status = run_job(cx, argv, true);
      const Outcome* outcome = recorder.part_outcome();
      parts.push_back(part_end(part, outcome != nullptr ? *outcome : cx.outcome));
      // Another part would meet the same refusal, the same configuration,
      // or an operator who asked to stop.
      if (status == 1 || batch_fe.usage_error() || outcome == nullptr || outcome->usage_error() ||
          interrupted(cx))
        break;
      if (part == args.repeat_parts) break;
      if (!ask_next_part(*terminal, part, parts.back().ok) || interrupted(cx)) break;
    }
    cx.console->write_error(parts_summary(parts) + "\n");
  }
  // The program's own status is 1 only when it ended on a fatal
  // configuration error or an internal check.
  if (!args.batch) return status;
  RunOutcome run = recorder.run();
  // A question left open outside an operation (no operation named at all).
  if (batch_fe.usage_error()) run.usage_error = true;
  return batch_status(status == 1, run);
}

}  // namespace rw

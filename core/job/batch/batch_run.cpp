#include "core/job/batch/batch_run.h"

#include <string>
#include <vector>

#include "core/base/services/console.h"
#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"
#include "core/base/text/utf8_text.h"
#include "core/job/batch/batch_front_end.h"
#include "core/job/batch/batch_status.h"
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

}  // namespace

int run_with_long_options(Context& cx, const BatchArgs& args) {
  const std::string name = program_name(cx.program);
  if (!args.error.empty()) {
    cx.console->write_error(name + ": " + args.error + "\nTry '" + name +
                            " --help' for more information.\n");
    return args.batch ? kBatchUsage : 1;
  }
  if (args.list_devices) return list_devices_command(cx, args.list_pattern, args.json);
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
  try {
    status = run_program(cx, argv);
  } catch (const ProgramExit& e) {
    if (!args.batch) throw;
    status = e.status;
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

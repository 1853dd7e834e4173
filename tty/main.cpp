// romwriter_tty: the line-mode program.
#include <cstdio>
#include <cstdlib>
#include <span>

#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"
#include "core/base/text/language.h"
#include "core/job/batch/batch_args.h"
#include "core/job/batch/batch_run.h"
#include "core/job/batch/batch_status.h"
#include "core/job/long_options.h"
#include "core/job/output_status.h"
#include "platform/board/default_board.h"
#include "platform/controlling_terminal.h"
#include "platform/file_size_signal.h"
#include "platform/hex_path_setting.h"
#include "platform/interrupt_signals.h"
#include "platform/stdio_console.h"
#include "platform/system_clock.h"
#include "platform/write_faults.h"
#include "tty/tty_front_end.h"

int main(int argc, char** argv) {
  rw::ignore_file_size_signal();
  const std::span<const char* const> args(argv + 1,
                                          static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
  if (const auto status =
          rw::answer_long_options(rw::Program::romwriter_tty, args, stdout, stderr)) {
    return *status;
  }
  const rw::BatchArgs batch = rw::parse_batch_args(rw::Program::romwriter_tty, args);
  rw::Context cx(rw::Program::romwriter_tty);
  cx.lang = rw::lang_setting(batch.lang, std::getenv("ROMW_LANG"));
  rw::StdioConsole console(stdin, stdout, rw::StdioConsole::locale_is_sjis(), stderr,
                           "romwriter_tty");
  rw::InterruptSignals signals;
  console.stop_reading_on(&signals);
  rw::SystemClock clock;
  rw::TtyFrontEnd fe(cx);
  cx.console = &console;
  cx.clock = &clock;
  cx.fe = &fe;
  cx.interrupt = &signals;
  const auto write_faults = rw::WriteFaults::from_environment();
  cx.write_seam = write_faults.get();
  cx.media.hex_path = rw::hex_path_from_environment(console);
  // --repeat asks for each next part here, never on standard input.
  const auto terminal = batch.repeat ? rw::ControllingTerminal::open() : nullptr;
  int status = 0;
  try {
    // A board that cannot be used ends the program here, before anything is powered.
    const auto board = rw::make_default_board(cx);
    cx.port = board.get();
    status = rw::run_with_long_options(cx, batch, terminal.get());
  } catch (const rw::ProgramExit& e) {
    // A board that cannot be used is a configuration error in batch mode.
    status = batch.batch && e.status == 1 ? rw::kBatchUsage : e.status;
  }
  // What standard output still holds must reach it before the status is given.
  const bool output_ok = console.close_output();
  return rw::status_with_output(status, !output_ok,
                                rw::status_table(rw::Program::romwriter_tty, batch));
}

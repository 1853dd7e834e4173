#include "fullscreen/screen_program.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/base/services/interrupt.h"
#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"
#include "core/job/job_config.h"
#include "core/job/startup.h"
#include "fullscreen/operator_stop.h"
#include "fullscreen/screen/screen_ui.h"
#include "fullscreen/screen_front_end.h"
#include "platform/board/default_board.h"
#include "platform/hex_path_setting.h"
#include "platform/interrupt_signals.h"
#include "platform/stdio_console.h"
#include "platform/system_clock.h"
#include "platform/terminal/headless_session.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_console.h"
#include "platform/terminal/terminal_session.h"
#include "platform/write_faults.h"

namespace rw {
namespace {

// Start-up, command loop and exit with the given key source. `attach`
// hands the screen to the session before start-up, `finish` sees it once
// more at the end, while it still exists.
//
// SIGINT, SIGTERM and SIGHUP, and Ctrl-C or ESC typed during an operation,
// stop a device operation between two addresses with the board powered
// down. After a signal the program then leaves as "Q" does; at a wait for a
// key the terminal's key input ends the program (status 0), and the job
// values are saved here as the command loop would have. A typed stop ends
// only the operation: its window and pause, then the menu again.
int run_with(KeySource& keys, Console& console, InterruptSource& interrupt,
             std::span<const char* const> args, JobObserver* observer, Lang lang,
             const std::function<void(ScreenUi&)>& attach,
             const std::function<void(ScreenUi&)>& finish = {}) {
  rw::Context cx(Program::romwriter);
  cx.lang = lang;
  OperatorStop stop(&interrupt, keys);
  cx.interrupt = &stop;
  cx.observer = observer;
  cx.console = &console;
  const auto write_faults = WriteFaults::from_environment();
  cx.write_seam = write_faults.get();
  cx.media.hex_path = hex_path_from_environment(console);
  // ROMW_DIAGNOSE=1: a failed Write or Verify reads its window once more
  // for the diagnosis of its differences (romwriter_tty: --diagnose).
  const char* diagnose = std::getenv("ROMW_DIAGNOSE");
  cx.media.diagnose_read = diagnose != nullptr && std::string_view(diagnose) == "1";
  // Chosen before the screen is taken over, so that a refusal is read on a
  // plain terminal; it ends the program before anything is powered.
  std::unique_ptr<BoardPort> board;
  try {
    board = make_default_board(cx);
  } catch (const ProgramExit& e) {
    return e.status;
  }
  SystemClock clock;
  ScreenUi ui(keys, &console);
  ui.set_lang(lang);
  attach(ui);
  ScreenFrontEnd fe(cx, ui);
  cx.clock = &clock;
  cx.fe = &fe;
  cx.port = board.get();
  int status = 0;
  try {
    status = run_program(cx, args);
  } catch (const ProgramExit& e) {
    status = e.status;
    if (interrupted(cx)) {
      try {
        job_save_at_exit(cx);
      } catch (const ProgramExit& save_failed) {
        status = save_failed.status;
      }
    }
  }
  if (finish) finish(ui);
  return status;
}

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

int run_headless(StdioConsole& console, std::span<const char* const> args, JobObserver* observer,
                 Lang lang, const std::string& script) {
  std::string error;
  auto keys = KeyScriptFile::open(script, error);  // read as the program asks for keys
  if (!keys) {
    std::fprintf(stderr, "romwriter: %s\n", error.c_str());
    return 1;
  }
  const bool every = env("ROMW_DUMP") == "every";
  const bool attrs = env("ROMW_DUMP_ATTRS") == "1";
  HeadlessSession session(
      std::move(keys), every ? HeadlessSession::Dumps::every_wait : HeadlessSession::Dumps::at_end,
      attrs, [](std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
      });
  InterruptSignals signals;
  return run_with(
      session.keys(), console, signals, args, observer, lang,
      [&](ScreenUi& ui) { session.attach(ui.scr.vram()); },
      [&](ScreenUi&) {
        if (!every) session.dump();
      });
}

int run_terminal(StdioConsole& console, std::span<const char* const> args, JobObserver* observer,
                 Lang lang) {
  std::string unseen;
  std::string errors;
  int status = 0;
  // Installed before the raw mode and kept until the terminal is the
  // shell's again, so that SIGINT, SIGTERM and SIGHUP (the terminal closed)
  // stop the program in order, its leaving included, instead of ending it
  // at once; the raw mode leaves them to these handlers.
  InterruptSignals signals;
  {
    TerminalSession session(STDIN_FILENO, STDOUT_FILENO,
                            esc_timeout_setting(std::getenv("ROMW_ESC_TIMEOUT")),
                            StdioConsole::locale_is_sjis());
    if (!session.active()) {
      std::fprintf(stderr,
                   "romwriter: standard input is no terminal (ROMW_KEYS=FILE runs the program "
                   "with the keys of a script)\n");
      return 1;
    }
    session.stop_when([&signals] { return signals.requested(); });
    TerminalConsole screen_console(console, session);
    status =
        run_with(session.keys(), screen_console, signals, args, observer, lang, [&](ScreenUi& ui) {
          session.show(ui.scr.vram());
          ui.present_hook = [&session] { session.present(); };
        });
    unseen = screen_console.take_unseen();
    errors = screen_console.take_errors();
  }
  // The terminal is the shell's again: what the screen covered is shown.
  if (!unseen.empty()) console.write(unseen);
  if (!errors.empty()) console.write_error(errors);
  return status;
}

}  // namespace

int romwriter_main(std::span<const char* const> args, JobObserver* observer, Lang lang) {
  StdioConsole console(stdin, stdout, StdioConsole::locale_is_sjis(), stderr, "romwriter");
  const std::string script = env("ROMW_KEYS");
  const int status = script.empty() ? run_terminal(console, args, observer, lang)
                                    : run_headless(console, args, observer, lang, script);
  // The hex dump the screen covered is on standard output now: a failure
  // to write it is named on standard error (romwriter's status does not
  // tell the outcome of its operations).
  console.close_output();
  return status;
}

}  // namespace rw

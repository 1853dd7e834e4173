#include "core/job/command_loop.h"

#include <new>
#include <string>

#include "core/base/services/front_end.h"
#include "core/base/services/interrupt.h"
#include "core/base/services/job_observer.h"
#include "core/base/services/message.h"
#include "core/base/state/exit_status.h"
#include "core/base/state/program_rules.h"
#include "core/base/text/hex_text.h"
#include "core/board/port_protocol.h"
#include "core/board/report/board_report.h"
#include "core/job/batch/batch_status.h"
#include "core/job/job_config.h"
#include "core/job/operations/operation_table.h"
#include "core/job/options.h"
#include "core/job/output_status.h"
#include "core/job/questions.h"

namespace rw {

Command classify_command(Program program, std::string_view mode) {
  const bool full = program_rules(program).screen_commands;
  if (find_operation(mode) != nullptr) return Command::operation;
  if (full && mode == "FS") return Command::hex_editor;
  if (full && mode == "RD") return Command::rom_define;
  if (full && mode == "PC") return Command::param_change;
  if (!full && mode == "RP") return Command::list_devices;
  if (mode == "HP") return Command::help_pages;
  if (mode.empty() || mode[0] == 'H') return Command::mode_list;
  if (mode == "Q") return Command::quit;
  return Command::illegal;
}

namespace {

// romwriter leaves with the job values saved, the screen cleared and the
// cursor shown; romwriter_tty just leaves.
void leave(Context& cx) {
  if (!cx.rules().keeps_job) return;
  job_save_at_exit(cx);
  cx.fe->fe_clear_screen();
  cx.fe->fe_cursor_show();
}

// An operation has ended: one that stopped at a refused or cancelled
// parameter before any pass ran, without naming a cause of its own, did
// not start; then romwriter_tty's status follows the outcome.
void settle_operation(Context& cx) {
  Outcome& o = cx.outcome;
  if (cx.job.job_error == -1 && !o.failed() && o.passes.empty()) {
    const std::string& alert = o.first_alert;
    o.fail(
        Cause::refused_parameter,
        "the job did not start: " + (alert.empty() || alert == "Exit" || alert == "Exit error input"
                                         ? std::string("a parameter was refused")
                                         : alert));
  }
  if (cx.rules().exit_status)
    cx.job.exit_code = static_cast<int16_t>(line_status_after(cx.job.exit_code, o));
}

// The host refused memory in the middle of an operation (ulimit -v): the
// board is powered down, the files of the operation are closed (a write
// file keeps its old contents, its temporary file is removed), and the
// operation fails with the system's message instead of ending the process
// unreported.
void run_operation(Context& cx) {
  try {
    find_operation(cx.job.exec_mode)->run(cx);
  } catch (const std::bad_alloc&) {
    if (cx.port != nullptr) board_off(cx);
    cx.media.write_file.mark_not_run();
    cx.media.write_file.close();
    cx.media.read_file.close();
    post(cx, "Memory allocation error", Tone::alert);
    record_failure(cx, Cause::out_of_memory, "Memory allocation error");
  }
}

// Runs the command of exec_mode; false when it is "Q".
bool run_command(Context& cx) {
  FrontEnd& fe = *cx.fe;
  switch (classify_command(cx.program, cx.job.exec_mode)) {
    case Command::operation:
      if (cx.observer == nullptr || !cx.observer->run_instead(cx)) {
        run_operation(cx);
      }
      board_report(cx);
      note_output_failure(cx);
      settle_operation(cx);
      if (cx.observer != nullptr) cx.observer->operation_ended(cx);
      if (cx.rules().message_window) {
        fe.fe_show();
        fe.fe_pause();
        fe.fe_msg_hide();
      }
      return true;
    case Command::hex_editor:
      fe.fe_hex_editor();
      board_report(cx);
      return true;
    case Command::rom_define:
      fe.fe_rom_define();
      return true;
    case Command::param_change:
      fe.fe_param_change();
      return true;
    case Command::list_devices:
      fe.fe_list_devices();
      return true;
    case Command::help_pages:
      show_help_pages(cx);
      return true;
    case Command::mode_list:
      show_mode_list(cx);
      return true;
    case Command::quit:
      return false;
    case Command::illegal:
      post(cx, "Illegal mode setting", Tone::alert);
      return true;
  }
  return true;
}

// The note on a read-only ROM.CFG, found while the catalogue opened (at
// start-up, before the window's first line "Memory size"), goes in before
// the next command.
void post_waiting_note(Context& cx) {
  if (cx.device.read_only_note.empty()) return;
  cx.fe->fe_note(cx.device.read_only_note, Tone::alert);
  cx.device.read_only_note.clear();
}

}  // namespace

void command_loop(Context& cx) {
  FrontEnd& fe = *cx.fe;
  if (cx.rules().message_window) {
    const std::string size_line = "Memory size = " + ltohs(8, cx.job.mem_size);
    fe.fe_clear_screen();
    post(cx, size_line, Tone::normal);
    fe.fe_cursor_hide();
  }
  for (;;) {
    post_waiting_note(cx);
    // A command given on the command line skips the question, but the
    // full-screen program still shows its main screen for it.
    if (cx.job.given.mode != 0) fe.fe_main_screen();
    ask(cx, Question::command);
    if (!run_command(cx)) break;
    // An operator's request to stop ends the program after the command.
    if (interrupted(cx)) break;
    reset_command_state(cx);
    if (cx.job.quit_after_one != 0) break;
  }
  leave(cx);
}

}  // namespace rw

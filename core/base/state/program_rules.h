// The rules in which the two programs built from this core differ, as one
// value per program. Core code looks these up (cx.rules()) instead of
// testing which program runs.
#pragma once

#include <cstdint>

namespace rw {

enum class Program;

struct ProgramRules {
  // Messages and help texts in the line-mode wording, every message line
  // ended as it is printed; otherwise the full-screen wording, lines of the
  // message log.
  bool line_mode;
  // A message window: "Memory size" at the start, the window shown and the
  // pause after each operation, the sink limit posted before a transfer.
  bool message_window;
  // The current device and the last job's values are loaded from ROM.CFG at
  // the start and saved back at the end (and before a catalogue lookup).
  bool keeps_job;
  // The transfers decide the exit status (exit_code).
  bool exit_status;
  // "-C" (start without the confirmation question) is an option.
  bool confirm_option;
  // Write asks the device before the read medium (otherwise after it, and
  // shows the message window then).
  bool write_asks_device_first;
  // The parameters can be locked (param_lock): a locked one is not asked.
  bool param_locks;
  // Once job_error is -1 every question answers -1; otherwise only the three
  // media questions do and the others answer 0.
  bool skipped_question_fails;
  // The code of the first medium of the read, write and verify tables.
  int16_t first_medium_code;
  // The write code of the page-writing device sink: blocks of 64 units.
  int16_t page_write_code;
  // Indent of the mode list's lines after the first.
  int mode_list_indent;
  // The screen commands FS (hex editor), RD (device editor) and PC
  // (parameter change) exist; otherwise RP, the device list, does.
  bool screen_commands;
};

const ProgramRules& program_rules(Program program);

}  // namespace rw

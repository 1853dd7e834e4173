// The command loop of both programs: obtain a command (ask_command, or the
// one given with -M), run it, clear the per-command state, repeat until "Q"
// or until the single command of -Q has run.
#pragma once

#include <string_view>

#include "core/base/state/context.h"

namespace rw {

// What an exec_mode selects, in the order the commands are compared.
enum class Command {
  operation,     // one of the nine sequences of the operation table
  hex_editor,    // "FS", romwriter only
  rom_define,    // "RD", romwriter only
  param_change,  // "PC", romwriter only
  list_devices,  // "RP", romwriter_tty only
  help_pages,    // "HP"
  mode_list,     // empty, or any other text beginning with "H"
  quit,          // "Q"
  illegal,       // anything else: "Illegal mode setting"
};

Command classify_command(Program program, std::string_view mode);

// Runs until the program is to end. romwriter pauses its message window after
// each of the nine operations and saves the job values when it leaves.
void command_loop(Context& cx);

}  // namespace rw

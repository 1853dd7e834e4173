/*
 * Keeps one constant rule set per program and picks between them by reference, so nothing is
 * copied.
 */
#include "core/base/state/program_rules.h"

#include "core/base/state/context.h"

namespace rw {
namespace {

// A field left out here would silently become false or 0.
constexpr ProgramRules kRomwriter{
    .line_mode = false,
    .message_window = true,
    .keeps_job = true,
    .exit_status = false,
    .confirm_option = false,
    .write_asks_device_first = false,
    .param_locks = true,
    .skipped_question_fails = false,
    .first_medium_code = 0,
    .page_write_code = 10,
    .mode_list_indent = 11,
    .screen_commands = true,
};

// Both codes sit one above the other table's: 1 and 11 against 0 and 10.
constexpr ProgramRules kRomwriterTty{
    .line_mode = true,
    .message_window = false,
    .keeps_job = false,
    .exit_status = true,
    .confirm_option = true,
    .write_asks_device_first = true,
    .param_locks = false,
    .skipped_question_fails = true,
    .first_medium_code = 1,
    .page_write_code = 11,
    .mode_list_indent = 7,
    .screen_commands = false,
};

}  // namespace

// Any value but romwriter gets the line-mode rules; the reference stays valid for the whole run.
const ProgramRules& program_rules(Program program) {
  return program == Program::romwriter ? kRomwriter : kRomwriterTty;
}

}  // namespace rw

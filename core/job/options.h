// The command line: one option per argument, "-" followed by a letter and its
// value. Options pre-answer the questions of the first command; -I, -N, -Q
// and -C stay in force until the program ends.
#pragma once

#include <span>
#include <string_view>

namespace rw {

struct Context;

// Applies one option. letter and value are upper-cased here (ASCII letters
// only), except the file names of -T and -V, which keep their case. Returns 0, or -1 after
// reporting the error with job_error set to -1. Values that do not fit their fields
// (kOptionValueMax, kExecModeMax, kFileNameMax) are refused, never cut.
int parse_option(Context& cx, char letter, std::string_view value);

// Walks the arguments (without the program name) from left to right: an
// argument beginning with "-" goes to parse_option, any other prints
// "Option missing \n" and is skipped.
void apply_arguments(Context& cx, std::span<const char* const> args);

// Clears the given flags (all but the verify flag), job_error and err_count.
void reset_command_state(Context& cx);

// The list of commands (command "H" or an empty command), on standard output.
void show_mode_list(Context& cx);

// The three help pages (command "HP", option -H), on standard output; after
// each of the first two one input line is read and ignored. An exhausted
// input does not hold the pages up.
void show_help_pages(Context& cx);

}  // namespace rw

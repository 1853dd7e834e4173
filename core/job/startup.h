// Start-up and exit order of both programs. The program entry creates the
// Context with its services (front end, console, clock, board port), calls
// run_program and returns its result; a ProgramExit thrown on the way (a
// missing configuration file, an exhausted input in line mode) carries the
// status instead.
#pragma once

#include <span>

namespace rw {

struct Context;

// Job defaults, configuration, command-line options (args without the
// program name), buffer, command loop, buffer release. Returns the exit
// status: 0 for romwriter, exit_code for romwriter_tty.
int run_program(Context& cx, std::span<const char* const> args);

}  // namespace rw

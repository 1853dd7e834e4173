// How the catalogue reports: alert lines through the front end (line mode
// ends them with " \n"), and the fatal configuration errors on standard
// output followed by the end of the program.
#pragma once

#include <string_view>

namespace rw {

struct Context;

// Posts text as an alert line; in romwriter_tty followed by " \n". Without
// a front end the text goes to standard output.
void device_alert(Context& cx, std::string_view text);

// Prints the lines on standard output and ends the program with status 1.
[[noreturn]] void config_fatal(Context& cx, std::string_view line1, std::string_view line2);

}  // namespace rw

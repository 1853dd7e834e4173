// The fatal configuration errors: on standard output, followed by the end
// of the program. (Other reports are alert lines posted with post().)
#pragma once

#include <string_view>

namespace rw {

struct Context;

// Prints the lines on standard output and ends the program with status 1.
[[noreturn]] void config_fatal(Context& cx, std::string_view line1, std::string_view line2);

}  // namespace rw

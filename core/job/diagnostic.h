// Lines the program adds to its specified output: on standard error in
// romwriter_tty, in the message window in romwriter. Standard output keeps
// exactly the specified texts.
#pragma once

#include <string_view>

#include "core/job/front_end.h"

namespace rw {

struct Context;

// One line, without its line end.
void diag_line(Context& cx, std::string_view text, Tone tone);

}  // namespace rw

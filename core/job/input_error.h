// Reporting a refused option or answer: romwriter posts the text as an alert
// line and redraws the message window at once; romwriter_tty prints the text
// followed by " \n". Either way the current command's questions stop
// (job_error = -1).
#pragma once

#include <string_view>

namespace rw {

struct Context;

// Posts text as above and sets job_error to -1; returns -1.
int input_error(Context& cx, std::string_view text);

// Posts text as above without touching job_error.
void post_alert(Context& cx, std::string_view text);

}  // namespace rw

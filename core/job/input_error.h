// Reporting a refused option or answer: the text is posted as an alert line
// and the message window redrawn at once (romwriter_tty prints it followed
// by " \n"). input_error also stops the current command's questions
// (job_error = -1).
#pragma once

#include <string_view>

namespace rw {

struct Context;

// Posts text as above and sets job_error to -1; returns -1.
int input_error(Context& cx, std::string_view text);

// input_error for a parameter the job cannot start with (a verify code
// outside the table): the operation's outcome records it as refused, with
// the text as its reason (without the trailing " \n").
int refuse_parameter(Context& cx, std::string_view text);

// Posts text as above without touching job_error.
void report_refusal(Context& cx, std::string_view text);

}  // namespace rw

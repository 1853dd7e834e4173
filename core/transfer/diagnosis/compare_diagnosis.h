// The diagnosis of what an operation's compares with the part found
// (line_diagnosis.h), fed from the operation's compare log and the current
// part, and posted after the operation's own lines as detail lines
// (standard error in line mode, the message window in romwriter).
#pragma once

#include <string>
#include <vector>

namespace rw {

struct Context;

// The sentences for the differences cx.media.compare holds against the
// current part; none when they are too few to tell.
std::vector<std::string> compare_diagnosis(const Context& cx);

// Posts them, each as "Diagnosis: ..." .
void post_compare_diagnosis(Context& cx);

}  // namespace rw

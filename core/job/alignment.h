// Alignment modes: how the bytes of a processor image are grouped into read
// elements, how each read element becomes one write element of the sink and
// which byte goes where. The six digits and the derived mask and byte map
// live in JobParams.
#pragma once

#include <string>

#include "core/transfer/alignment_map.h"

namespace rw {

struct Context;

// Parses a mode letter (A-H, some with a digit) or a raw six-digit code and
// puts it in force. 1: the text was empty, the list of modes has been posted
// and nothing changed; 0: in force; -1: refused (the caller reports
// "Alignmnt input error").
int set_alignment(Context& cx, std::string text);

// The mode letter that names a six-digit code, as a job log or a result line
// gives it: "A", or "G2" with the 4 lanes G picks among; mode empty when no
// letter names the code.
struct AlignmentName {
  std::string mode;
  int lanes = 0;  // 0: the mode picks no lane
};
AlignmentName alignment_name(const std::string& digits);

}  // namespace rw

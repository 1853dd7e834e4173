// The last line of a production run (--repeat), on standard error after
// the last part: "12 parts: 11 OK, 1 FAILED (part 5: 1 verify difference,
// the first at address 1234)". Made from each part's outcome record.
#pragma once

#include <string>
#include <vector>

#include "core/base/state/outcome.h"

namespace rw {

struct PartEnd {
  int part = 0;
  bool ok = false;
  std::vector<std::string> reasons;  // the failures' words, in the order recorded
};

// The end of a part from the outcome of its operation.
PartEnd part_end(int part, const Outcome& outcome);

// The summary line, without its line end.
std::string parts_summary(const std::vector<PartEnd>& parts);

}  // namespace rw

/*
 * Reduces each outcome to a small record, then folds the records into one line in a single pass
 * that counts the good parts and collects the failed ones.
 */
#include "core/job/batch/parts_summary.h"

#include "core/base/text/utf8_text.h"

namespace rw {

PartEnd part_end(int part, const Outcome& outcome) {
  PartEnd end{part, !outcome.failed(), {}};
  for (const Failure& f : outcome.failures()) end.reasons.push_back(f.reason);
  return end;
}

std::string parts_summary(const std::vector<PartEnd>& parts) {
  int ok = 0;
  std::string failed;
  for (const PartEnd& p : parts) {
    if (p.ok) {
      ++ok;
      continue;
    }
    // The first failed part opens the parenthesis that the end of the function closes. Parts 2 and
    // 5 failing gives " (part 2: x; y; part 5: z": reasons and parts share the "; " separator.
    failed += failed.empty() ? " (" : "; ";
    failed += "part " + std::to_string(p.part);
    for (std::size_t i = 0; i < p.reasons.size(); ++i) {
      failed += i == 0 ? ": " : "; ";
      failed += visible_name(p.reasons[i]);
    }
  }
  const int total = static_cast<int>(parts.size());
  std::string line = std::to_string(total) + (total == 1 ? " part: " : " parts: ");
  line += std::to_string(ok) + " OK";
  if (!failed.empty()) line += ", " + std::to_string(total - ok) + " FAILED" + failed + ")";
  return line;
}

}  // namespace rw

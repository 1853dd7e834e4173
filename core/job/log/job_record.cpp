/*
 * Puts a JobRecord into words for people: operation_words names the mode from a table, and
 * result_line strings the record's parts together, with window_figures for its window.
 */
#include "core/job/log/job_record.h"

#include <array>
#include <string>

#include "core/base/state/job_params.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/strf.h"
#include "core/base/text/utf8_text.h"

namespace rw {
namespace {

struct OperationName {
  const char* mode;
  const char* words;
};

constexpr std::array<OperationName, 9> kOperationNames = {{
    {"W", "Write"},
    {"R", "Read"},
    {"E", "Blank check"},
    {"RE", "Erase"},
    {"V", "Verify"},
    {"C", "Copy"},
    {"WR", "Write 1 address"},
    {"RR", "Read 1 address"},
    {"ME", "Memory erase"},
}};

}  // namespace

std::string operation_words(const std::string& exec_mode) {
  for (const OperationName& o : kOperationNames) {
    if (exec_mode == o.mode) return o.words;
  }
  // A mode the table lacks goes out under its own letters.
  return exec_mode;
}

std::string window_figures(int32_t top, int32_t total) {
  // Reckoned in 64 bits, as top + total may pass the int32_t range. Top 0 and total 32768 give
  // last 32767, shown as "0-7fff (32768 bytes)".
  const int64_t last = int64_t{top} + total - 1;
  if (last + 1 >= kTotalAll) return "everything from " + lx(top);
  return strf("%s-%s (%ld bytes)", lx(top).c_str(), lx(static_cast<int32_t>(last)).c_str(),
              static_cast<long>(total));
}

std::string result_line(const JobRecord& record) {
  std::string line = "Result: " + record.operation;
  if (record.dry_run) line += " (dry run)";
  for (const JobFile& f : record.files) {
    if (f.is_file)
      line += ", file " + visible_name(f.name) + " (" + f.format + ")";
    else
      line += (f.role == "read" ? ", from " : ", to ") + f.name;
  }
  if (record.uses_device)
    line += ", device " + (record.device.empty() ? "-" : visible_name(record.device));
  if (record.lanes > 0)
    line += ", lane " + record.alignment_mode + " of " + std::to_string(record.lanes);
  if (record.has_window && record.total > 0) {
    line += ", window " + window_figures(record.top, record.total);
  }
  // Asked before ok, which operation_ended sets for a cancelled job too.
  if (record.cancelled) return line + ": CANCELLED";
  if (record.ok) return line + ": OK";
  line += ": FAILED";
  // A colon goes before the first reason and semicolons between the rest, as in ": FAILED: a; b";
  // with no reason the line ends at ": FAILED".
  for (std::size_t i = 0; i < record.reasons.size(); ++i) {
    line += i == 0 ? ": " : "; ";
    line += visible_name(record.reasons[i]);
  }
  return line;
}

}  // namespace rw

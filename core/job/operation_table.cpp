#include "core/job/operation_table.h"

#include <array>

namespace rw {
namespace {

// Stands in for a sequence that is not built yet: does nothing.
int operation_pending(Context&) { return 0; }

constexpr std::array<OperationEntry, 9> kOperations = {{
    {"W", operation_pending},   // cmd_write
    {"R", operation_pending},   // cmd_read
    {"E", operation_pending},   // cmd_erase_check
    {"RE", operation_pending},  // cmd_erase_rom
    {"V", operation_pending},   // cmd_verify
    {"C", operation_pending},   // cmd_copy
    {"WR", operation_pending},  // cmd_write1
    {"RR", operation_pending},  // cmd_read1
    {"ME", operation_pending},  // cmd_mem_erase
}};

}  // namespace

std::span<const OperationEntry> operation_table() { return kOperations; }

const OperationEntry* find_operation(std::string_view mode) {
  for (const OperationEntry& e : kOperations) {
    if (e.mode == mode) return &e;
  }
  return nullptr;
}

}  // namespace rw

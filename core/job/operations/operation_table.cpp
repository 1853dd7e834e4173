/*
 * Maps command texts to operation functions through one constant table; a lookup walks it and
 * returns a pointer into it, valid for the whole run.
 */
#include "core/job/operations/operation_table.h"

#include <array>

#include "core/job/operations/operations.h"

namespace rw {
namespace {

constexpr std::array<OperationEntry, 9> kOperations = {{
    {"W", cmd_write},
    {"R", cmd_read},
    {"E", cmd_erase_check},
    {"RE", cmd_erase_rom},
    {"V", cmd_verify},
    {"C", cmd_copy},
    {"WR", cmd_write1},
    {"RR", cmd_read1},
    {"ME", cmd_mem_erase},
}};

}  // namespace

std::span<const OperationEntry> operation_table() { return kOperations; }

const OperationEntry* find_operation(std::string_view mode) {
  for (const OperationEntry& e : kOperations) {
    // The whole text must match, case included: "W" does not select "WR".
    if (e.mode == mode) return &e;
  }
  return nullptr;
}

}  // namespace rw

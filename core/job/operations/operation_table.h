// The nine operation sequences and the commands that run them. The command
// loop looks a command up here first; after each of these romwriter pauses
// its message window.
#pragma once

#include <span>
#include <string_view>

namespace rw {

struct Context;

struct OperationEntry {
  std::string_view mode;    // exec_mode that selects it
  int (*run)(Context& cx);  // result 0 done or cancelled, -1 failed; not looked at
};

std::span<const OperationEntry> operation_table();

// The entry of mode, or nullptr when mode is no operation.
const OperationEntry* find_operation(std::string_view mode);

}  // namespace rw

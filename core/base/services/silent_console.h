// A console that writes nowhere and whose input is exhausted at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/services/console.h"

namespace rw {

class SilentConsole : public Console {
 public:
  void write(std::string_view) override {}
  std::optional<std::string> read_line() override { return std::nullopt; }
};

}  // namespace rw

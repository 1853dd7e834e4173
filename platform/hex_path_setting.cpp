#include "platform/hex_path_setting.h"

#include <cstdlib>
#include <string_view>

namespace rw {

HexPath hex_path_named(const char* value, HexPath fallback) {
  if (value == nullptr) return fallback;
  const std::string_view v(value);
  if (v == "scalar") return HexPath::scalar;
  if (v == "sse2") return HexPath::sse2;
  return fallback;
}

HexPath hex_path_from_environment(HexPath fallback) {
  return hex_path_named(std::getenv(kHexPathEnvironment), fallback);
}

}  // namespace rw

/*
 * Picks the hex digit path in two steps: the processor is asked for its best path, then the
 * environment's word is weighed against it. hex_path_named does no I/O and takes both as
 * arguments, so any combination can be tried on any machine.
 */
#include "platform/hex_path_setting.h"

#include <cstdlib>
#include <string_view>

#include "core/base/services/console.h"

namespace rw {

HexPath best_hex_path() {
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("avx2")) return HexPath::avx2;
#endif
  return HexPath::sse2;
}

HexPathChoice hex_path_named(const char* value, HexPath best) {
  if (value == nullptr) return {best, {}};
  const std::string_view v(value);
  if (v == "scalar") return {HexPath::scalar, {}};
  if (v == "sse2") return {HexPath::sse2, {}};
  if (v == "avx2") {
    if (best == HexPath::avx2) return {HexPath::avx2, {}};
    // With best sse2, "avx2" yields sse2 and a refusal text; an unknown word yields best silently.
    return {best, std::string(kHexPathEnvironment) +
                      "=avx2 refused: this processor has no AVX2 (the hex digits take the " +
                      (best == HexPath::sse2 ? "sse2" : "scalar") + " path)\n"};
  }
  return {best, {}};
}

HexPath hex_path_from_environment(Console& console) {
  const HexPathChoice choice = hex_path_named(std::getenv(kHexPathEnvironment), best_hex_path());
  if (!choice.refusal.empty()) console.write_error(choice.refusal);
  return choice.path;
}

}  // namespace rw

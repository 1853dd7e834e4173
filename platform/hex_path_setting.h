// ROMW_HEX_PATH forces the path the span path's hex digits take: "scalar"
// (a byte at a time through the tables, the reference), "sse2" (sixteen at a
// time) or "avx2" (the 32 digits of sixteen bytes in one word). Unset, or a
// word this build has no path for, leaves the default: the fastest path the
// processor runs. "avx2" on a processor without AVX2 is refused with a
// reason, and the default stays.
#pragma once

#include <string>

#include "core/base/state/media_state.h"

namespace rw {

class Console;

inline constexpr const char* kHexPathEnvironment = "ROMW_HEX_PATH";

// The fastest path this processor runs: avx2 where it has AVX2, else sse2.
HexPath best_hex_path();

// The path the setting `value` (may be null) chooses where the processor's
// best path is `best`; refusal: empty, or why the word named a path the
// processor cannot run.
struct HexPathChoice {
  HexPath path;
  std::string refusal;
};
HexPathChoice hex_path_named(const char* value, HexPath best);

// The path ROMW_HEX_PATH chooses on this processor; a refusal goes to the
// console's standard error.
HexPath hex_path_from_environment(Console& console);

}  // namespace rw

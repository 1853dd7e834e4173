// ROMW_HEX_PATH forces the path the span path's hex digits take: "scalar"
// (a byte at a time through the tables, the reference) or "sse2" (sixteen
// at a time). Unset, or a word this build has no path for, leaves the
// default, the fastest path the processor runs.
#pragma once

#include "core/base/state/media_state.h"

namespace rw {

inline constexpr const char* kHexPathEnvironment = "ROMW_HEX_PATH";

// The path `value` names, else fallback (value may be null).
HexPath hex_path_named(const char* value, HexPath fallback);
// The path ROMW_HEX_PATH names, else fallback.
HexPath hex_path_from_environment(HexPath fallback);

}  // namespace rw

// The version of the programs and the commit they were built from. Both are
// written into a generated source file when the build is configured.
#pragma once

#include <string_view>

namespace rw {

// The project version, e.g. "1.0.0".
std::string_view project_version();

// The abbreviated commit hash of the source tree at configure time; empty
// when it was not known (no git, or not a git checkout).
std::string_view build_commit();

}  // namespace rw

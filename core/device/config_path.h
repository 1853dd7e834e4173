// Where the configuration files are looked for: the current directory, then
// the directory named by an environment variable ("ROM" for ROM.CFG, "VC"
// for VC.CFG). The file system is case-sensitive while the names are not,
// so a directory entry matching the name in any case is taken.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

// Longest configuration path kept; a longer one is refused, never cut.
inline constexpr std::size_t kConfigPathMax = 79;

// The entry of dir ("" = current directory) whose name equals name ignoring
// case (an exact match first), joined to dir with "/"; nullopt when there is
// none or the joined path is longer than kConfigPathMax.
std::optional<std::string> config_file_in(std::string_view dir, std::string_view name);

// The candidate paths in search order: the current directory, then the
// directory of the environment variable env_var when it is set.
std::vector<std::string> config_candidates(std::string_view env_var, std::string_view name);

}  // namespace rw

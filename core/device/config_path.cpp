/*
 * Finds configuration files by listing a directory and comparing names without regard to case,
 * returning the spelling found on disk. config_candidates runs that search in the current
 * directory and then in the environment variable's directory, leaving out a place without a match.
 */
#include "core/device/config_path.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/base/text/upper_case.h"

namespace rw {

namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper_char(a[i]) != upper_char(b[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> config_file_in(std::string_view dir, std::string_view name) {
  std::string prefix(dir);
  if (!prefix.empty() && (prefix.back() == '/' || prefix.back() == '\\')) prefix.pop_back();
  // Tests dir, not prefix, so that "/", emptied by the line above, gets its slash back.
  if (!dir.empty()) prefix += '/';
  if (prefix.size() + name.size() > kConfigPathMax) return std::nullopt;

  std::error_code ec;
  const std::filesystem::path where =
      dir.empty() ? std::filesystem::path(".") : std::filesystem::path(prefix);
  std::optional<std::string> found;
  // With the error_code forms, a missing or unreadable directory ends the loop instead of
  // throwing.
  for (std::filesystem::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry == name) return prefix + entry;
    if (!found && same_ignoring_case(entry, name)) found = prefix + entry;
  }
  return found;
}

std::vector<std::string> config_candidates(std::string_view env_var, std::string_view name) {
  std::vector<std::string> paths;
  if (auto here = config_file_in("", name)) paths.push_back(*here);
  // getenv needs a terminated string, which a string_view does not promise.
  const std::string var(env_var);
  if (const char* dir = std::getenv(var.c_str()); dir != nullptr && *dir != '\0') {
    if (auto there = config_file_in(dir, name)) paths.push_back(*there);
  }
  return paths;
}

}  // namespace rw

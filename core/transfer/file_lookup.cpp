/*
 * Finds a file by its exact name first and falls back to a match that ignores case. The path is
 * walked from the left, each directory found in the one before it, and the last part is looked up
 * in the directory so reached. Reading and writing share this walk and differ in what they return
 * when it finds nothing.
 */
#include "core/transfer/file_lookup.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace rw {

namespace fs = std::filesystem;

namespace {

bool same_ignoring_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The link itself is examined, not its target, so a dangling link counts as existing. An error
// counts as absent.
bool entry_exists(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// The entry of dir named like `part`: the exact name, else the single
// case-insensitive match; empty when there is none or several.
fs::path find_entry(const fs::path& dir, const std::string& part) {
  fs::path exact = dir / part;
  if (entry_exists(exact)) return exact;
  std::error_code ec;
  // An empty dir is listed as ".", but the result is still built from dir, so a relative name
  // gains no "./" prefix.
  fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec);
  if (ec) return {};
  fs::path found;
  int matches = 0;
  for (const auto& entry : it) {
    std::string name = entry.path().filename().string();
    if (same_ignoring_case(name, part)) {
      found = dir / name;
      ++matches;
    }
  }
  return matches == 1 ? found : fs::path();
}

// Resolves every directory of the name; the last part is left to the caller.
bool resolve_parent(const fs::path& name, fs::path& dir) {
  dir.clear();
  fs::path parent = name.parent_path();
  for (const auto& part : parent) {
    std::string s = part.string();
    // Directory listings leave out "." and "..", and a root is no entry of a parent, so these
    // parts are appended without a lookup.
    if (part == parent.root_path() || part == parent.root_directory() || s == "." || s == ".." ||
        s.empty()) {
      dir /= part;
      continue;
    }
    fs::path next = find_entry(dir, s);
    if (next.empty()) return false;
    dir = next;
  }
  return true;
}

}  // namespace

std::string find_file_for_read(const std::string& name) {
  if (name.empty()) return {};
  fs::path p(name);
  if (entry_exists(p)) return name;
  fs::path dir;
  if (!resolve_parent(p, dir)) return {};
  fs::path f = find_entry(dir, p.filename().string());
  return f.string();
}

std::string find_file_for_write(const std::string& name) {
  if (name.empty()) return {};
  fs::path p(name);
  if (entry_exists(p)) return name;
  fs::path dir;
  if (!resolve_parent(p, dir)) return name;
  fs::path f = find_entry(dir, p.filename().string());
  if (!f.empty()) return f.string();
  // With no match, or several, the given file name is kept in the directory found: OUT/A.HEX
  // becomes out/A.HEX when only out exists.
  return (dir / p.filename()).string();
}

}  // namespace rw

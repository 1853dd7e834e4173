#include "fullscreen/browser/file_browser_fs.h"

#include <optional>
#include <vector>

#include "fullscreen/browser/file_browser.h"
#include "platform/dir_search.h"

namespace rw {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Bytes of the UTF-8 sequence starting at text[i] (1 for a stray byte).
std::size_t char_length(std::string_view text, std::size_t i) {
  std::size_t n = 1;
  while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
  return n;
}

// "*" any run, "?" one character, letters in either case. Greedy with a
// step back to the last "*" only, so that no mask takes more than
// mask length x name length steps, however many "*" it holds.
bool glob(std::string_view mask, std::string_view name) {
  std::size_t i = 0, j = 0;
  std::size_t star = std::string_view::npos, resume = 0;
  while (i < name.size()) {
    if (j < mask.size() && mask[j] == '*') {
      star = j++;
      resume = i;
    } else if (j < mask.size() && mask[j] == '?') {
      i += char_length(name, i);
      ++j;
    } else if (j < mask.size() && lower(mask[j]) == lower(name[i])) {
      ++i;
      ++j;
    } else if (star != std::string_view::npos) {
      resume += char_length(name, resume);
      i = resume;
      j = star + 1;
    } else {
      return false;
    }
  }
  while (j < mask.size() && mask[j] == '*') ++j;
  return j == mask.size();
}

bool matches_every_name(std::string_view mask) { return mask == "*" || mask == "*.*"; }

// The entry of `dir` called `name`: the exact name, else the one entry whose
// name differs only in case. nullopt when there is none or several.
std::optional<DirItem> find_entry(const std::string& dir, const std::string& name) {
  if (std::optional<DirItem> exact = stat_path(join_path(dir, name))) return exact;
  std::optional<std::vector<DirItem>> items = read_directory(dir, nullptr);
  if (!items) return std::nullopt;
  std::optional<DirItem> found;
  for (DirItem& item : *items) {
    if (!same_ignoring_case(item.name, name)) continue;
    if (found) return std::nullopt;
    found = std::move(item);
  }
  return found;
}

// An absolute directory path with each component found whatever its case
// and "." and ".." taken out; nullopt when a component is no directory.
std::optional<std::string> resolve_dir(const std::string& dir) {
  std::vector<std::string> parts;
  std::size_t i = 0;
  while (i < dir.size()) {
    std::size_t j = dir.find('/', i);
    if (j == std::string::npos) j = dir.size();
    std::string part = dir.substr(i, j - i);
    i = j + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    std::string at = "/";
    for (const std::string& p : parts) at = join_path(at, p);
    std::optional<DirItem> item = find_entry(at, part);
    if (!item || item->kind != EntryKind::directory) return std::nullopt;
    parts.push_back(item->name);
  }
  std::string out = "/";
  for (const std::string& p : parts) out = join_path(out, p);
  return out;
}

int kind_code(EntryKind kind) {
  switch (kind) {
    case EntryKind::directory:
      return 1;
    case EntryKind::file:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

bool has_wildcard(std::string_view text) { return text.find_first_of("*?") != std::string::npos; }

bool mask_match(std::string_view mask, std::string_view name) {
  return matches_every_name(mask) || glob(mask, name);
}

bool listed_under(std::string_view mask, std::string_view name) {
  if (name == "." || name == "..") return matches_every_name(mask) || mask == name;
  if (name.empty() || name[0] == '.') return false;
  return mask_match(mask, name);
}

std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::string join_path(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::string absolute_path(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  return join_path(current_directory(), path);
}

PathMatch match_path(const std::string& path) {
  PathMatch m;
  if (path.empty()) return m;
  const std::string abs = absolute_path(path);
  const std::size_t slash = abs.find_last_of('/');
  const std::string dir = slash == 0 ? "/" : abs.substr(0, slash);
  m.last = abs.substr(slash + 1);
  std::optional<std::string> real = resolve_dir(dir);
  if (!real) return m;
  m.dir = *real;
  if (m.last.empty() || m.last == "." || m.last == "..") {
    // The directory itself, or its parent.
    m.kind = 1;
    m.single = m.last;
    return m;
  }
  if (!has_wildcard(m.last)) {
    std::optional<DirItem> item = find_entry(m.dir, m.last);
    if (!item) return m;
    m.kind = kind_code(item->kind);
    m.single = item->name;
    return m;
  }
  std::optional<std::vector<DirItem>> items = read_directory(m.dir, &m.error);
  if (!items) return m;
  const DirItem* first = nullptr;
  int count = 0;
  for (const DirItem& item : *items) {
    if (!listed_under(m.last, item.name)) continue;
    if (++count == 1) first = &item;
  }
  if (count == 0) return m;
  if (count > 1) {
    m.kind = 3;
    return m;
  }
  m.kind = kind_code(first->kind);
  m.single = first->name;
  return m;
}

}  // namespace rw

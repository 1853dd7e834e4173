/*
 * Turns stat results into DirItems for a whole directory or a single path. Both routes go through
 * describe, which falls back to lstat when stat fails, so a listing and a single query classify an
 * entry alike.
 */
#include "platform/dir_search.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace rw {
namespace {

DirItem item_of(const std::string& name, const struct stat& st) {
  DirItem item;
  item.name = name;
  if (S_ISDIR(st.st_mode)) {
    item.kind = EntryKind::directory;
  } else if (S_ISREG(st.st_mode)) {
    item.kind = EntryKind::file;
    // Only a regular file gets a size; a directory or device keeps 0.
    item.size = static_cast<uint64_t>(st.st_size);
  }
  item.mtime = static_cast<int64_t>(st.st_mtime);
  return item;
}

// stat, following links; a link that leads nowhere is described by lstat.
std::optional<DirItem> describe(const std::string& path, const std::string& name) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return item_of(name, st);
  // Failure here too means that even the link itself cannot be examined.
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  DirItem item = item_of(name, st);
  item.kind = EntryKind::other;  // a dangling link
  item.size = 0;
  return item;
}

}  // namespace

std::optional<std::vector<DirItem>> read_directory(const std::string& dir, std::string* error) {
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.c_str()), ::closedir);
  if (!d) {
    if (error != nullptr) *error = std::strerror(errno);
    return std::nullopt;
  }
  std::string prefix = dir;
  // "/" stays as it is, "/usr" becomes "/usr/".
  if (prefix.empty() || prefix.back() != '/') prefix += '/';
  std::vector<DirItem> items;
  errno = 0;
  while (const dirent* e = ::readdir(d.get())) {
    std::string name = e->d_name;
    std::optional<DirItem> item = describe(prefix + name, name);
    if (!item) {  // gone since readdir: listed as neither file nor directory
      item = DirItem{};
      item->name = name;
    }
    items.push_back(std::move(*item));
  }
  return items;
}

std::optional<DirItem> stat_path(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  // "/usr/lib" is named "lib"; a path ending in a slash gets an empty name.
  return describe(path, slash == std::string::npos ? path : path.substr(slash + 1));
}

std::string current_directory() {
  std::string buffer(256, '\0');
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
      buffer.resize(std::strlen(buffer.c_str()));
      return buffer;
    }
    // ERANGE means the buffer was too short: it doubles from 256 bytes up to 2 MiB, after which,
    // as on any other error, the result is empty.
    if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace rw

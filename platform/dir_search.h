// The host file system as the file browser sees it: the entries of one
// directory with what a listing shows of them, the kind of one path and the
// process's current directory. Nothing here opens an entry: kinds, sizes and
// times come from stat, so a FIFO or a device is never touched, and a
// symbolic link counts as what it points to (a dangling one as neither a
// file nor a directory).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rw {

enum class EntryKind { directory, file, other };

struct DirItem {
  std::string name;  // as stored in the directory (file-system bytes)
  EntryKind kind = EntryKind::other;
  uint64_t size = 0;  // bytes, for a regular file
  int64_t mtime = 0;  // seconds since the epoch
};

// Every entry of `dir`, "." and ".." included, in the order the file system
// delivers them. nullopt when the directory cannot be read; `error` then
// holds the system's reason.
std::optional<std::vector<DirItem>> read_directory(const std::string& dir, std::string* error);

// What `path` is; nullopt when nothing of that name exists.
std::optional<DirItem> stat_path(const std::string& path);

// The process's current directory (absolute); empty when it cannot be read.
std::string current_directory();

}  // namespace rw

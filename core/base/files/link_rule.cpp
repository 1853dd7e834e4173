/*
 * Judges a link by the mode and owner of the directory that holds it.
 */
#include "core/base/files/link_rule.h"

#include <unistd.h>

namespace rw {

bool may_follow_link(const std::string& link, const struct stat& link_stat) {
  struct stat dir {};
  if (::stat(dir_of(link).c_str(), &dir) != 0) return false;
  // Both bits count: mode 1777 is shared, 0777 and 1755 are not.
  const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
  return !shared || link_stat.st_uid == ::geteuid() || link_stat.st_uid == dir.st_uid;
}

std::string dir_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // Without this case "/x" would give an empty string.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace rw

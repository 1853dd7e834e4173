// Whether a symbolic link may be followed when the program writes through
// it, by the rule a kernel that protects shared directories applies: a link
// in a sticky directory that others may write (/tmp) is taken only when its
// owner is the user or the directory's owner; anyone else could have
// planted it there to have a file of ours, or root's, written over.
#pragma once

#include <sys/stat.h>

#include <string>

namespace rw {

// link_stat: the link's own lstat. False also when the directory of the
// link cannot be looked at.
bool may_follow_link(const std::string& link, const struct stat& link_stat);

// The directory part of a path ("." for a bare name, "/" for one below the
// root).
std::string dir_of(const std::string& path);

}  // namespace rw

// Finding the operator's files: by the exact name first, then whatever its
// case (old job files and catalogues name files in upper case, while the
// file system tells the cases apart).
#pragma once

#include <string>

namespace rw {

// The existing file for reading: the name itself if it exists, else the one
// entry whose name (and whose directories' names) match without regard to
// case. Empty when there is none or more than one.
std::string find_file_for_read(const std::string& name);

// The file to write: an existing file matching as above, else the name as
// given (its directories still found whatever their case).
std::string find_file_for_write(const std::string& name);

}  // namespace rw

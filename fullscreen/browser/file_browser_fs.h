// The file-system side of the file browser: masks, case-insensitive lookup
// and what a browser path names. Internal to the browser's files.
#pragma once

#include <string>
#include <string_view>

namespace rw {

// True when the text holds "*" or "?".
bool has_wildcard(std::string_view text);

// A mask against one name: "*.*" and "*" match every name, "?" one
// character (one UTF-8 sequence), "*" any run of characters; letters match
// whatever their case.
bool mask_match(std::string_view mask, std::string_view name);

// Whether a name is shown under a mask: hidden names (beginning with ".")
// never, "." and ".." only under a mask that matches every name or that is
// exactly that name.
bool listed_under(std::string_view mask, std::string_view name);

// ASCII letters upper-cased; other bytes (UTF-8 sequences) unchanged.
std::string ascii_upper(std::string_view text);

// `path` made absolute against the current directory.
std::string absolute_path(const std::string& path);

// What a path names, with the real (as stored) spelling of what was found.
struct PathMatch {
  int kind = -1;       // as classify_path
  std::string dir;     // the resolved absolute directory holding the last component
  std::string last;    // the last component as given (a name or a mask)
  std::string single;  // kind 1 or 2: the real name of the one match ("" = dir itself)
  std::string error;   // the system's reason when the directory could not be read
};
PathMatch match_path(const std::string& path);

// dir + "/" + name without doubling the slash of the root.
std::string join_path(const std::string& dir, const std::string& name);

}  // namespace rw

// The file browser: asks for the name of a file to read. The operator types
// a name, a directory or a wildcard mask; unless the text names exactly one
// file, the matching entries are listed (menu 0) and the operator walks
// through directories and picks a file.
//
// On this file system: paths use "/"; the browser path is an absolute
// directory path whose last component is a mask ("/home/op/ROMS/*.*"). "*.*"
// and "*" match every name, "?" one character, "*" any run; matching and
// finding a typed name ignore case. Names beginning with "." are not listed,
// except "." and "..". The process's current directory is never changed.
//
// Texts handed in and out are file-system bytes (UTF-8); the typed text of
// the name field (Shift-JIS cells) is converted on its way in, and listed
// names are converted to Shift-JIS for the screen.
#pragma once

#include <string>

namespace rw {

struct ScreenUi;

// The longest browser path or returned name, in bytes (80 with the
// terminating zero of the original buffers).
inline constexpr std::size_t browser_path_max = 79;

// Asks for a name: 1 when `name` was set to a chosen file, 0 when the
// operator left with ESC (`name` unchanged). A failure anywhere opens the
// name field again.
int ask_file_name(ScreenUi& ui, std::string& name);

// One round for the text `typed` (Shift-JIS, as typed): 1 chosen (`name`
// set), 0 left with ESC in the listing, -1 failed.
int file_browser(ScreenUi& ui, std::string& name, const std::string& typed);

// The current directory (drive 0; there are no other drives): 0, or -1.
int ygetc(std::string& buffer, int drive);

// Composes the next browser path from `path` and `name` (upper-cased in
// place unless `keep_case`, for a name taken from the listing). 0, or -1
// for a ".." beyond the root of a relative path.
int ypathchg(std::string& path, std::string& name, bool keep_case = false);

// ypathchg, then completes the path and fills the listing and menu 0's
// count and visible rows. 0, or -1 (nothing listed; dir_table unchanged).
int ydir_buf_set(ScreenUi& ui, std::string& path, std::string name, bool keep_case = false);

// What a path (relative to the current directory, or absolute; its last
// component may be a mask) names: 1 one directory, 2 one file, 3 several
// entries, -1 nothing (or one entry that is neither).
int classify_path(const std::string& path);

// The 35-cell line of listing entry i (Shift-JIS).
std::string entry_text(const ScreenUi& ui, int i);

}  // namespace rw

// --list-devices[=PATTERN]: the catalogue's entries with what a search needs
// (name, category, size in bytes, bus width, Vcc, Vpp, pulse width, how the
// part is programmed and erased), one line each or, with --json, as one
// JSON array. PATTERN is a glob ("*" any text, "?" one character) matched
// against the name or the category without regard to case.
#pragma once

#include <string>
#include <string_view>

#include "core/base/state/rom_def.h"

namespace rw {

struct Context;

// The glob match of the list.
bool glob_matches(std::string_view pattern, std::string_view text);

// One entry's line and its JSON object.
std::string device_list_line(const RomDef& def);
std::string device_list_json(const RomDef& def);

// Prints the list on standard output. 0; 1 when a pattern matches no entry
// ("no device matches 27C25X" on standard error); 2 when the catalogue cannot be
// read (reported). A list that standard output could not take fails the
// run at its end (output_status.h).
int list_devices_command(Context& cx, const std::string& pattern, bool json);

}  // namespace rw

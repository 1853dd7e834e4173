// A catalogue record line and the device line text made from a definition.
#pragma once

#include <string>
#include <string_view>

#include "core/base/state/rom_def.h"

namespace rw {

struct Context;

// Decodes a record line (at least 57 characters) into scratch slot 0 or 1.
// Digit columns give 0-9 each, any other character -1. 0, or -1 for a short
// line or a slot other than 0 and 1.
int romdef_parse(Context& cx, std::string_view line, int slot);
RomDef romdef_decode(std::string_view line);

// Encodes scratch slot 0 or 1 as a record line (68 characters; the line
// writer keeps the first 64). -1, buffer untouched, for a bad slot or a
// field that its digit columns cannot hold.
int romdef_format(Context& cx, std::string& buffer, int slot);
int romdef_encode(const RomDef& def, std::string& buffer);

// name cut to 20 characters and blank-padded to 20: the lookup key.
std::string romdef_key(std::string_view name);

// The device line text of a definition: name, category, Vcc, Vpp, pulse
// width, retry, multiplier, shown/hidden; 68 columns. The chooser's variant
// ends after column 60 (61 characters).
std::string device_line_text(const Context& cx, const RomDef& def, bool chooser = false);

}  // namespace rw

// The catalogue operations on the open ROM.CFG: finding a device by name,
// the current device of line 11, the list the chooser offers, romdef.lst.
#pragma once

#include <string_view>

namespace rw {

struct Context;

inline constexpr int kDispListMax = 100;

// Makes the record whose name equals name (cut to 20 characters and
// blank-padded) the current device and selects it. 1 found, -1 not found
// (or the record names no category: the device before stays current).
int romdef_find(Context& cx, std::string_view name);

// Writes the current device to line 11 and the record count. 0, or -1 with
// nothing written when the count line is broken or no device is selected.
int romdef_save_current(Context& cx);

// ROM.CFG open: counts the records, builds the displayed list, reads line
// 11 as the current device, selects it and its routine. 0 or -1.
int romdef_load_current(Context& cx);

// The record numbers with disp 1 in record order, at most 100, into
// DeviceState::disp_list. Returns their number.
int romdef_disp_list(Context& cx);

// Writes romdef.lst in the current directory: the device line text of every
// record, CR LF after each. 0 or -1.
int romdef_list_file(Context& cx);

}  // namespace rw

// The file of --serial-file: the next serial number in hexadecimal, one
// line, read when the program starts and replaced whole (written beside,
// renamed over) after each part that ended OK.
#pragma once

#include <cstdint>
#include <string>

namespace rw {

class WriteSeam;

// The number the file holds. True with found false when there is no file
// yet (the number of --serial stands); false with error set when the file
// cannot be read or holds no number.
bool serial_file_read(const std::string& path, uint32_t& value, bool& found, std::string& error);

// Replaces the file with value. 0, or the errno value of the failed step
// (the file then holds the number it held).
int serial_file_write(const std::string& path, uint64_t value, WriteSeam* seam);

struct Context;

// After a part that ended OK: the serial number (cx.media.serial) moves on
// by its step and its file, if any, is replaced. Empty, or why the file
// could not be replaced (the number has moved on all the same).
std::string serial_move_on(Context& cx);

}  // namespace rw

// Hex text conversions used by the option parser, the parameter questions,
// the panels and the hex editor. Typed text may use either case and a
// leading "-"; produced text is upper case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rw {

// c upper-cased: "0"-"9" -> 0-9, "A"-"F" -> 10-15; else -1, value untouched.
int hctoi(char c, int& value);

// Hex text to a 32-bit value: number of characters taken, or -1 at the first
// character that is neither a digit nor "-" (result then holds the digits
// before it, without the sign). Digits beyond the eighth push the top bits out.
int hstol(std::string_view text, int32_t& result);
// The same with a 16-bit result.
int hstoi(std::string_view text, int16_t& result);

// The lowest `digits` (1-12) hex digits of value, zero-padded, upper case.
// A negative value gives "-" and digits - 1 digits of its magnitude.
std::string ltohs(int digits, int32_t value);

// A 32-bit value as the messages show it ("%lx": two's complement, lower
// case, no padding).
std::string lx(int32_t v);

// v 0-15 -> its upper-case digit in c; any other v: -1, c untouched.
int itohc(char& c, int v);

// width (1-79) characters: the text's printable part right-aligned in blanks.
// The kept text runs from the first character to the last printable one
// (above 20h; Shift-JIS bytes count as printable) before the first control
// character, looking at no more than `width` characters.
std::string rjust(std::string_view text, int width);

}  // namespace rw

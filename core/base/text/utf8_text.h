// UTF-8 as it is checked where text leaves the program for a reader that
// insists on it (the job log), and names made safe to quote on one line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rw {

// The length of the well-formed UTF-8 character that starts at text[at]
// (1 to 4), or 0 when the bytes there form none (a stray continuation byte,
// a sequence cut short, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t utf8_char_length(std::string_view text, std::size_t at);

// The code point of the character of length n (utf8_char_length) at
// text[at].
uint32_t utf8_code_point(std::string_view text, std::size_t at, std::size_t n);

// Whether the whole of text is well-formed UTF-8.
bool is_utf8(std::string_view text);

// A name as it may be quoted in a line of text: each control character
// (00h-1Fh, 7Fh) written as \n, \t, \r or \xHH, so that a name cannot
// split the line (and so forge a line of its own) nor move the cursor.
// Other bytes stay: the second byte of a Shift-JIS character may be 5Ch.
std::string visible_name(std::string_view name);

}  // namespace rw

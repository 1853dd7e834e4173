// The text encoding boundary. The system's texts are Shift-JIS byte strings
// (one byte is one screen cell); the sources are UTF-8. Japanese literals are
// converted with sjis(), and text leaves for a UTF-8 console through
// sjis_to_utf8(). The conversions use the Windows-31J (CP932) tables, which
// keep 5Ch and 7Eh as the ASCII characters.
#pragma once

#include <string>
#include <string_view>

namespace rw {

// UTF-8 -> Shift-JIS. Characters without a Shift-JIS form become "?".
std::string sjis(std::string_view utf8);

// Shift-JIS -> UTF-8. Bytes that form no character become U+FFFD.
std::string sjis_to_utf8(std::string_view sjis_text);

}  // namespace rw

// The medium codes of the two programs. romwriter numbers the media from 0,
// romwriter_tty from 1; the same medium always has the romwriter code + 1.
#pragma once

#include <cstdint>

namespace rw {

struct Context;

enum class Medium {
  binary,         // "Binary"
  sformat,        // "S format"
  memory,         // "Memory"
  ihex,           // "Intel hex" (16-bit addresses)
  ihex_seg,       // Intel hex with segment address records (Label::ext_intel_hex)
  ihex32,         // "Intel hex 32" (linear address records)
  rom,            // "Rom"
  rom_verify,     // "Rom verify"
  memory_verify,  // "Memory verify"
  hexdump,        // hex dump to the screen
  none,           // a code outside the table
};

// A code that stands for no medium in either program (a medium option
// whose value is no number), and the largest code an option value is read
// as; a larger number is kNoMediumCode too.
inline constexpr int16_t kNoMediumCode = -1;
inline constexpr int16_t kMediumCodeMax = 9999;

// The medium a read, write or verify code stands for in this program.
Medium read_medium(const Context& cx, int16_t code);
Medium write_medium(const Context& cx, int16_t code);
Medium verify_medium(const Context& cx, int16_t code);

// Media with a file; of those, the ones stored as text.
bool is_file_medium(Medium m);
bool is_text_medium(Medium m);

}  // namespace rw

/*
 * Turns a program's medium code into a Medium by position in the read, write or verify table, and
 * answers file and text questions from the medium's row.
 */
#include "core/transfer/media/media_codes.h"

#include "core/base/state/context.h"
#include "core/transfer/media/media_table.h"

namespace rw {

namespace {

// The medium of a code in one of the code tables.
Medium lookup(const Context& cx, std::span<const Medium> codes, int16_t code) {
  const int p = code - cx.rules().first_medium_code;
  // With a first code of 1, code 0 gives p = -1; it must stop here, before the cast makes it a
  // huge index.
  if (p < 0 || p >= static_cast<int>(codes.size())) return Medium::none;
  return codes[static_cast<std::size_t>(p)];
}

}  // namespace

Medium read_medium(const Context& cx, int16_t code) { return lookup(cx, read_codes(), code); }
Medium write_medium(const Context& cx, int16_t code) { return lookup(cx, write_codes(), code); }
Medium verify_medium(const Context& cx, int16_t code) { return lookup(cx, verify_codes(), code); }

bool is_file_medium(Medium m) { return medium_info(m).file; }
bool is_text_medium(Medium m) { return medium_info(m).text; }

}  // namespace rw

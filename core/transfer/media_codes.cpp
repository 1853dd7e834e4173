/*
 * Maps a medium code to a Medium by its table position; a position out of range gives none, which
 * the read and write bindings refuse.
 */
#include "core/transfer/media_codes.h"

#include "core/job/context.h"

namespace rw {

namespace {

// Table position of a code: romwriter counts from 0, romwriter_tty from 1.
int position(const Context& cx, int16_t code) { return code - cx.rules().first_medium_code; }

}  // namespace

Medium read_medium(const Context& cx, int16_t code) {
  int p = position(cx, code);
  if (p < 0 || p > static_cast<int>(Medium::rom)) return Medium::none;
  // The position is the enumerator's value, so reordering Medium changes the meaning of the codes.
  return static_cast<Medium>(p);
}

Medium write_medium(const Context& cx, int16_t code) {
  int p = position(cx, code);
  if (p < 0 || p > static_cast<int>(Medium::hexdump)) return Medium::none;
  return static_cast<Medium>(p);
}

// Verify codes have a two-entry table of their own and do not follow the order of Medium.
Medium verify_medium(const Context& cx, int16_t code) {
  switch (position(cx, code)) {
    case 0:
      return Medium::rom_verify;
    case 1:
      return Medium::memory_verify;
    default:
      return Medium::none;
  }
}

bool is_file_medium(Medium m) { return m == Medium::binary || is_text_medium(m); }

bool is_text_medium(Medium m) {
  return m == Medium::sformat || m == Medium::ihex || m == Medium::ihex_seg || m == Medium::ihex32;
}

}  // namespace rw

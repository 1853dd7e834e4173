#include "core/base/text/sjis.h"

#include <iconv.h>

#include <cerrno>

namespace rw {
namespace {

// Bytes of the UTF-8 character at the start of `rest`: its lead byte and
// the continuation bytes that follow it (at most three); 1 for a byte that
// starts no character.
std::size_t utf8_char_length(const char* rest, std::size_t left) {
  const auto lead = static_cast<unsigned char>(rest[0]);
  const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  std::size_t n = 1;
  while (n < need && n < left && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80) ++n;
  return n;
}

std::size_t one_byte(const char*, std::size_t) { return 1; }

// Converts with iconv; an unconvertible character (as many input bytes as
// `skip` counts) is replaced by `replacement` and conversion goes on.
std::string convert(const char* to, const char* from, std::string_view in,
                    std::string_view replacement, std::size_t (*skip)(const char*, std::size_t)) {
  std::string out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  out.reserve(in.size() * 2);
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  char buf[256];
  while (src_left > 0) {
    char* dst = buf;
    std::size_t dst_left = sizeof buf;
    std::size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(buf, static_cast<std::size_t>(dst - buf));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      // EILSEQ or EINVAL (a truncated sequence at the end).
      out.append(replacement);
      std::size_t n = skip(src, src_left);
      src += n;
      src_left -= n;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string sjis(std::string_view utf8) {
  std::string out = convert("CP932", "UTF-8", utf8, "?", utf8_char_length);
  return out;
}

std::string sjis_to_utf8(std::string_view sjis_text) {
  return convert("UTF-8", "CP932", sjis_text, "\xEF\xBF\xBD", one_byte);
}

}  // namespace rw

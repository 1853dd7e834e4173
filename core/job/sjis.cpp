#include "core/job/sjis.h"

#include <iconv.h>

#include <cerrno>

namespace rw {
namespace {

// Converts with iconv; an unconvertible sequence of `skip` input bytes is
// replaced by `replacement` and conversion goes on.
std::string convert(const char* to, const char* from, std::string_view in,
                    std::string_view replacement, std::size_t skip) {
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
      std::size_t n = skip < src_left ? skip : src_left;
      src += n;
      src_left -= n;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string sjis(std::string_view utf8) {
  std::string out = convert("CP932", "UTF-8", utf8, "?", 1);
  return out;
}

std::string sjis_to_utf8(std::string_view sjis_text) {
  return convert("UTF-8", "CP932", sjis_text, "\xEF\xBF\xBD", 1);
}

}  // namespace rw

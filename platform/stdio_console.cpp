#include "platform/stdio_console.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <string>

#include "core/base/text/sjis.h"

namespace rw {

StdioConsole::StdioConsole(std::FILE* in, std::FILE* out, bool sjis_locale, std::FILE* err)
    : in_(in), out_(out), err_(err), sjis_locale_(sjis_locale) {
  err_terminal_ = err_ != nullptr && ::isatty(::fileno(err_)) == 1;
}

bool StdioConsole::locale_is_sjis() {
  std::setlocale(LC_CTYPE, "");
  std::string cs = nl_langinfo(CODESET);
  for (auto& c : cs) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return cs == "SHIFT_JIS" || cs == "SJIS" || cs == "CP932" || cs == "WINDOWS-31J" ||
         cs == "SHIFT-JIS";
}

void StdioConsole::write(std::string_view text) {
  bool ascii = true;
  for (unsigned char c : text) {
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii || sjis_locale_) {
    std::fwrite(text.data(), 1, text.size(), out_);
  } else {
    std::string u = sjis_to_utf8(text);
    std::fwrite(u.data(), 1, u.size(), out_);
  }
  std::fflush(out_);
}

void StdioConsole::write_error(std::string_view text) {
  if (err_ == nullptr) return;
  std::fwrite(text.data(), 1, text.size(), err_);
  std::fflush(err_);
}

std::optional<std::string> StdioConsole::read_bounded() {
  std::string line;
  line.reserve(64);
  bool any = false;
  for (;;) {
    if (stop_ != nullptr && stop_->requested()) return std::nullopt;
    const int c = std::fgetc(in_);
    if (c == EOF) {
      // A signal interrupted the wait: the caller looks at why.
      if (std::ferror(in_) && errno == EINTR) {
        std::clearerr(in_);
        return std::nullopt;
      }
      break;
    }
    any = true;
    if (c == '\n') break;
    if (line.size() < kLineMax) line.push_back(static_cast<char>(c));
  }
  if (!any) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::optional<std::string> StdioConsole::read_raw_line() { return read_bounded(); }

std::optional<std::string> StdioConsole::read_line() {
  std::optional<std::string> line = read_bounded();
  if (line && !sjis_locale_) {
    bool ascii = true;
    for (unsigned char ch : *line) ascii = ascii && ch < 0x80;
    if (!ascii) *line = sjis(*line);
  }
  return line;
}

}  // namespace rw

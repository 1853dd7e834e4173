#include "platform/stdio_console.h"

#include <langinfo.h>

#include <clocale>
#include <string>

#include "core/job/sjis.h"

namespace rw {

StdioConsole::StdioConsole(std::FILE* in, std::FILE* out, bool sjis_locale)
    : in_(in), out_(out), sjis_locale_(sjis_locale) {}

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

std::optional<std::string> StdioConsole::read_line() {
  std::string line;
  int c;
  bool any = false;
  while ((c = std::fgetc(in_)) != EOF) {
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (!any) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!sjis_locale_) {
    bool ascii = true;
    for (unsigned char ch : line) ascii = ascii && ch < 0x80;
    if (!ascii) line = sjis(line);
  }
  return line;
}

}  // namespace rw

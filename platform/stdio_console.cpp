#include "platform/stdio_console.h"

#include <langinfo.h>

#include <clocale>
#include <string>

#include "core/job/sjis.h"

namespace rw {

StdioConsole::StdioConsole(std::FILE* in, std::FILE* out, bool sjis_locale, std::FILE* err)
    : in_(in), out_(out), err_(err), sjis_locale_(sjis_locale) {}

namespace {

void put(std::FILE* f, std::string_view text, bool sjis_locale) {
  bool ascii = true;
  for (unsigned char c : text) {
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii || sjis_locale) {
    std::fwrite(text.data(), 1, text.size(), f);
  } else {
    std::string u = sjis_to_utf8(text);
    std::fwrite(u.data(), 1, u.size(), f);
  }
  std::fflush(f);
}

}  // namespace

bool StdioConsole::locale_is_sjis() {
  std::setlocale(LC_CTYPE, "");
  std::string cs = nl_langinfo(CODESET);
  for (auto& c : cs) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return cs == "SHIFT_JIS" || cs == "SJIS" || cs == "CP932" || cs == "WINDOWS-31J" ||
         cs == "SHIFT-JIS";
}

void StdioConsole::write(std::string_view text) { put(out_, text, sjis_locale_); }

void StdioConsole::write_error(std::string_view text) {
  if (err_ != nullptr) put(err_, text, sjis_locale_);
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

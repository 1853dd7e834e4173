// One line of the browser's listing.
#include "core/base/text/sjis.h"
#include "core/base/text/strf.h"
#include "fullscreen/browser/file_browser.h"
#include "fullscreen/screen/screen_ui.h"
#include "fullscreen/screen/text_screen.h"

namespace rw {
namespace {

// The first bytes of a Shift-JIS text, at most n, never half a character.
std::string cut_sjis(const std::string& text, std::size_t n) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t len = TextScreen::is_sjis_lead(static_cast<uint8_t>(text[i])) ? 2 : 1;
    if (i + len > n) break;
    i += len;
  }
  return text.substr(0, i);
}

// The name field: base name from position 0, extension from position 9,
// each cut to its field; "." and ".." as they are.
std::string name_field(const std::string& fs_name) {
  std::string name = sjis(fs_name);
  for (char& c : name) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';  // a control byte would be no character
  }
  std::string field(12, ' ');
  if (fs_name == "." || fs_name == "..") return field.replace(0, fs_name.size(), fs_name);
  std::string base = name, ext;
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) {
    base = name.substr(0, dot);
    ext = name.substr(dot + 1);
  }
  base = cut_sjis(base, 8);
  ext = cut_sjis(ext, 3);
  field.replace(0, base.size(), base);
  field.replace(9, ext.size(), ext);
  return field;
}

// Eight cells: the bytes, or beyond eight digits the KiB, MiB or GiB
// (rounded down) with their letter.
std::string size_field(const DirEntry& e) {
  if (e.attr == dir_attr_directory) return "   <DIR>";
  if (e.size == 0) return std::string(8, ' ');
  if (e.size <= 99999999u) return strf("%8llu", static_cast<unsigned long long>(e.size));
  uint64_t n = e.size;
  for (const char unit : {'K', 'M', 'G', 'T'}) {
    n /= 1024;
    if (n <= 9999999u || unit == 'T')
      return strf("%7llu%c", static_cast<unsigned long long>(n), unit);
  }
  return std::string(8, ' ');
}

}  // namespace

std::string entry_text(const ScreenUi& ui, int i) {
  if (i < 0 || i >= ui.dir_table.count) return std::string(35, ' ');
  const DirEntry& e = ui.dir_table.entries[static_cast<std::size_t>(i)];
  return name_field(e.name) + size_field(e) +
         strf(" %02u-%02u-%02u %02u-%02u ", (1980u + (e.date >> 9)) % 100u, (e.date >> 5) & 15u,
              e.date & 31u, static_cast<unsigned>(e.time >> 11), (e.time >> 5) & 63u);
}

}  // namespace rw

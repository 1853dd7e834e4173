#include "fullscreen/panel_names.h"

#include <span>
#include <string>

#include "core/base/text/hex_text.h"
#include "core/base/text/sjis.h"
#include "core/device/category_table.h"
#include "core/transfer/media/media_table.h"

namespace rw {
namespace {

constexpr std::string_view kBlankName = "              ";

// A medium's name as the panels show it: Shift-JIS, 14 cells.
std::string panel_name(Medium m, Lang lang) {
  std::string name = sjis(medium_name(m, lang));
  name.resize(14, ' ');
  return name;
}

// The name of element code of a program's codes; blanks past their end.
std::string name_of(std::span<const Medium> codes, int code, Lang lang) {
  if (code < 0 || code >= static_cast<int>(codes.size())) return std::string(kBlankName);
  return panel_name(codes[static_cast<std::size_t>(code)], lang);
}

}  // namespace

std::string panel_read_medium_name(int code, Lang lang) {
  // The device-only write codes past the read codes name no read medium.
  if (code >= static_cast<int>(read_codes().size()) &&
      code < static_cast<int>(write_codes().size()))
    return "No read medium";
  return name_of(write_codes(), code, lang);
}

std::string panel_write_medium_name(int code, Lang lang) {
  return name_of(write_codes(), code, lang);
}

std::string panel_verify_medium_name(int code, Lang lang) {
  return name_of(verify_codes(), code, lang);
}

std::string panel_category_name(int ctg) {
  if (category_row(ctg) == nullptr) return std::string(8, ' ');
  std::string name = category_name_text(ctg, 8);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return std::string(8 - name.size(), ' ') + name;
}

std::string panel_device_name(std::string_view name) {
  name = name.substr(0, name.find('\0'));
  // A catalogue name is held padded with blanks to 20 characters.
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  if (name.size() >= 20) return std::string(name.substr(0, 20));
  return std::string(20 - name.size(), ' ') + std::string(name);
}

std::string panel_address(int32_t value) {
  std::string text = ltohs(8, value);
  for (char& c : text) {
    if (c != '0') break;
    c = ' ';
  }
  if (!text.empty() && text.back() == ' ') text.back() = '0';
  if (text.size() < 8) text.insert(0, 8 - text.size(), ' ');
  return text;
}

}  // namespace rw

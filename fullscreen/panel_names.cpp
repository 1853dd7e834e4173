#include "fullscreen/panel_names.h"

#include <array>

#include "core/device/category_table.h"
#include "core/job/sjis.h"
#include "core/transfer/hex_text.h"

namespace rw {
namespace {

constexpr std::string_view kBlankName = "              ";

// The read / write name table, by the romwriter medium code.
const std::array<std::string, 10>& medium_names() {
  static const std::array<std::string, 10> names = {
      "Binary        ",       "S format      ", "Memory        ", "Intel hex     ",
      sjis("拡張intel hex "), "Intel hex 32  ", "Rom           ", "Rom verify    ",
      "Memory verify ",       "Hex dump      ",
  };
  return names;
}

constexpr std::array<std::string_view, 2> kVerifyNames = {"Rom verify    ", "Memory verify "};

}  // namespace

std::string_view panel_read_medium_name(int code) {
  if (code < 0 || code > 9) return kBlankName;
  if (code > 6) return "No read medium";
  return medium_names()[static_cast<std::size_t>(code)];
}

std::string_view panel_write_medium_name(int code) {
  if (code < 0 || code > 9) return kBlankName;
  return medium_names()[static_cast<std::size_t>(code)];
}

std::string_view panel_verify_medium_name(int code) {
  if (code < 0 || code >= static_cast<int>(kVerifyNames.size())) return kBlankName;
  return kVerifyNames[static_cast<std::size_t>(code)];
}

std::string panel_category_name(int ctg) {
  if (category_row(ctg) == nullptr) return std::string(8, ' ');
  std::string name = category_name_text(ctg, 8);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return std::string(8 - name.size(), ' ') + name;
}

std::string panel_device_name(std::string_view name) {
  name = name.substr(0, name.find('\0'));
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

#include "core/job/batch_formats.h"

#include <array>
#include <cstdio>

#include "core/base/state/program_rules.h"
#include "core/base/text/upper_case.h"

namespace rw {
namespace {

struct FormatRow {
  FileFormat format;
  const char* name;
  const char* words;
  int16_t offset;  // from the program's first medium code
};

// In the order of the media codes: Binary, S format, (Memory), Intel hex,
// the segment form, Intel hex 32.
constexpr std::array<FormatRow, 5> kFormats = {{
    {FileFormat::bin, "bin", "Binary", 0},
    {FileFormat::srec, "srec", "S format", 1},
    {FileFormat::ihex, "ihex", "Intel hex", 3},
    {FileFormat::ihex_seg, "ihex-seg", "Intel hex with segment records", 4},
    {FileFormat::ihex32, "ihex32", "Intel hex 32", 5},
}};

const FormatRow& row_of(FileFormat f) {
  for (const FormatRow& r : kFormats) {
    if (r.format == f) return r;
  }
  return kFormats[0];
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<FileFormat> format_by_name(std::string_view name) {
  for (const FormatRow& r : kFormats) {
    if (name == r.name) return r.format;
  }
  return std::nullopt;
}

const char* format_name(FileFormat f) { return row_of(f).name; }
const char* format_words(FileFormat f) { return row_of(f).words; }

int16_t format_code(const ProgramRules& rules, FileFormat f) {
  return static_cast<int16_t>(rules.first_medium_code + row_of(f).offset);
}

std::optional<FileFormat> format_of_code(const ProgramRules& rules, int16_t code) {
  for (const FormatRow& r : kFormats) {
    if (code == rules.first_medium_code + r.offset) return r.format;
  }
  return std::nullopt;
}

std::optional<FileFormat> format_by_content(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  std::array<char, 65536> head{};
  const std::size_t n = std::fread(head.data(), 1, head.size(), f);
  std::fclose(f);
  std::size_t i = 0;
  while (i < n && (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n')) ++i;
  if (i >= n) return FileFormat::bin;
  if (head[i] == 'S' && i + 1 < n && head[i + 1] >= '0' && head[i + 1] <= '9') {
    return FileFormat::srec;
  }
  if (head[i] != ':') return FileFormat::bin;
  // Intel hex: the record types seen in the head decide the variant.
  FileFormat found = FileFormat::ihex;
  for (std::size_t p = i; p + 9 <= n; ++p) {
    if (head[p] != ':' || (p > 0 && head[p - 1] != '\n')) continue;
    if (hex_value(head[p + 7]) != 0) continue;
    const int type = hex_value(head[p + 8]);
    if (type == 4) return FileFormat::ihex32;
    if (type == 2) found = FileFormat::ihex_seg;
  }
  return found;
}

std::optional<FileFormat> format_by_extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string ext = upper_case(name.substr(dot + 1));
  if (ext == "BIN") return FileFormat::bin;
  if (ext == "HEX" || ext == "IHX" || ext == "H86") return FileFormat::ihex;
  if (ext == "S19" || ext == "S28" || ext == "S37" || ext == "SREC" || ext == "MOT") {
    return FileFormat::srec;
  }
  return std::nullopt;
}

}  // namespace rw

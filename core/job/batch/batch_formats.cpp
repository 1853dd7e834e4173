/*
 * Translates file formats between option names, medium codes, file extensions and file contents by
 * scanning the rows of the medium registry. A row with a null option is passed over by the name,
 * extension and code lookups. A medium code is the program's first medium code plus the position
 * in the read or write list, so the order of those lists fixes the numbering. The extension
 * functions share one lookup that yields the row and its extension entry together. No state is
 * kept, and a lookup that finds nothing gives nullopt or a fallback value.
 */
#include "core/job/batch/batch_formats.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <vector>

#include "core/base/state/program_rules.h"
#include "core/base/text/upper_case.h"
#include "core/transfer/media/media_table.h"

namespace rw {
namespace {

constexpr std::size_t kHeadBytes = 65536;

// The position of m among codes; -1 when it is not there.
int position_of(std::span<const Medium> codes, Medium m) {
  const auto at = std::find(codes.begin(), codes.end(), m);
  return at == codes.end() ? -1 : static_cast<int>(at - codes.begin());
}

// The row and the extension a file name's extension is found in.
struct Named {
  // Both pointers are set together or both stay null, so testing either one tells whether an
  // extension was found. They point into the registry's rows, which must outlive the result.
  const MediumInfo* medium = nullptr;
  const FileExtension* extension = nullptr;
};

Named named(std::string_view name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  // Only a dot after the last slash starts an extension: "out.d/image" has its dot at 3 and its
  // slash at 5, so it has none.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  const std::string ext = upper_case(name.substr(dot + 1));
  for (const MediumInfo* m : media_rows()) {
    if (m->option == nullptr) continue;
    for (const FileExtension& e : m->extensions) {
      if (ext == e.name) return {m, &e};
    }
  }
  return {};
}

}  // namespace

std::optional<Medium> format_by_name(std::string_view name) {
  for (const MediumInfo* m : media_rows()) {
    // The match is exact, case included, unlike that of an extension.
    if (m->option != nullptr && name == m->option) return m->medium;
  }
  return std::nullopt;
}

const char* format_name(Medium f) {
  const char* option = medium_info(f).option;
  return option != nullptr ? option : "";
}

const char* format_words(Medium f) { return medium_info(f).words; }

std::string format_names(std::string_view last) {
  std::vector<std::string_view> names;
  for (const MediumInfo* m : media_rows()) {
    if (m->option != nullptr) names.emplace_back(m->option);
  }
  std::sort(names.begin(), names.end());
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The last separator replaces the comma: with " or " three names read "a, b or c", two read "a
    // or b", and a single name gets none.
    if (i > 0) text += i + 1 == names.size() ? last : std::string_view(", ");
    text += names[i];
  }
  return text;
}

int16_t format_code(const ProgramRules& rules, Medium f, bool output) {
  // f must be in the chosen list: an absent one has position -1 and would give the code just below
  // the first.
  const int p = position_of(output ? write_codes() : read_codes(), f);
  return static_cast<int16_t>(rules.first_medium_code + p);
}

std::optional<Medium> format_of_code(const ProgramRules& rules, int16_t code) {
  // The read codes are the first of the write codes.
  const std::span<const Medium> codes = write_codes();
  const int p = code - rules.first_medium_code;
  if (p < 0 || p >= static_cast<int>(codes.size())) return std::nullopt;
  const Medium m = codes[static_cast<std::size_t>(p)];
  if (medium_info(m).option == nullptr) return std::nullopt;
  return m;
}

std::optional<Medium> format_by_content(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  std::vector<char> head(kHeadBytes);
  const std::size_t n = std::fread(head.data(), 1, head.size(), f);
  std::fclose(f);
  // Only the n bytes read are judged, so a file shorter than the buffer does not bring in the
  // zeros behind them.
  return sniffed_format(std::string_view(head.data(), n));
}

std::optional<Medium> format_by_extension(std::string_view name) {
  const Named n = named(name);
  if (n.medium == nullptr) return std::nullopt;
  return n.medium->medium;
}

FileRecords records_by_extension(std::string_view name) {
  const Named n = named(name);
  return n.extension == nullptr ? FileRecords::medium : n.extension->records;
}

std::string records_words(Medium f, FileRecords records) {
  switch (records) {
    case FileRecords::linear_past_64k:
      return "Intel hex, type 04 address records from 10000h on";
    case FileRecords::s1:
      return "S1 records, addresses up to ffff";
    case FileRecords::s2:
      return "S2 records, addresses up to ffffff";
    case FileRecords::s3:
      return "S3 records";
    case FileRecords::s_shortest:
      return "S-records, the shortest that hold the addresses";
    case FileRecords::medium:
      break;
  }
  return format_words(f);
}

bool named_as_text_format(std::string_view name) {
  const Named n = named(name);
  return n.medium != nullptr && n.medium->text;
}

}  // namespace rw

/*
 * Translates file formats between option names, media and each program's numeric codes, and
 * guesses a format from a file's first bytes or its name. The names, words and extensions come
 * from the media table, where a row without an option name is not a file format and is passed
 * over. A code is the program's first medium code plus the medium's position in a code list.
 */
#include "core/job/batch_formats.h"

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

// A record beyond this many bytes has no influence on the guess by content.
constexpr std::size_t kHeadBytes = 65536;

// The position of m among codes; -1 when it is not there.
int position_of(std::span<const Medium> codes, Medium m) {
  const auto at = std::find(codes.begin(), codes.end(), m);
  return at == codes.end() ? -1 : static_cast<int>(at - codes.begin());
}

}  // namespace

std::optional<Medium> format_by_name(std::string_view name) {
  for (const MediumInfo* m : media_rows()) {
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
  // Sorted, so the text does not depend on the order of the table. With last " or ", three names
  // read "a, b or c"; a single name stands alone.
  std::sort(names.begin(), names.end());
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? last : std::string_view(", ");
    text += names[i];
  }
  return text;
}

int16_t format_code(const ProgramRules& rules, Medium f, bool output) {
  // The medium must be in the chosen list: position -1 would give the code just below the first
  // one.
  const int p = position_of(output ? write_codes() : read_codes(), f);
  return static_cast<int16_t>(rules.first_medium_code + p);
}

std::optional<Medium> format_of_code(const ProgramRules& rules, int16_t code) {
  // The read codes are the first of the write codes.
  const std::span<const Medium> codes = write_codes();
  const int p = code - rules.first_medium_code;
  // A code below the first makes p negative; it has to be refused before the cast to an unsigned
  // index.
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
  // Only the n bytes read are judged, not the zeros that fill the rest of head after a short file.
  return sniffed_format(std::string_view(head.data(), n));
}

std::optional<Medium> format_by_extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  // Only the text after the last dot counts, and the table's extensions have to be in upper case
  // to match it.
  const std::string ext = upper_case(name.substr(dot + 1));
  for (const MediumInfo* m : media_rows()) {
    if (m->option == nullptr) continue;
    for (const std::string_view e : m->extensions) {
      if (ext == e) return m->medium;
    }
  }
  return std::nullopt;
}

}  // namespace rw

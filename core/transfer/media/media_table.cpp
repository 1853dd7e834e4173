#include "core/transfer/media/media_table.h"

#include <array>
#include <cstddef>

#include "core/transfer/media/formats/binary_media.h"
#include "core/transfer/media/formats/intel_hex.h"
#include "core/transfer/media/formats/memory_media.h"
#include "core/transfer/media/formats/rom_media.h"
#include "core/transfer/media/formats/srecord.h"
#include "core/transfer/media/formats/verify_dump.h"

namespace rw {
namespace {

constexpr MediumInfo kNoMedium = {.medium = Medium::none, .name = ""};

// In the order of Medium; a new format's row goes before kNoMedium.
constexpr std::array<const MediumInfo*, 11> kMedia = {
    &kBinaryFormat,       &kSrecFormat,    &kMemoryFormat, &kIhexFormat,
    &kIhexSegFormat,      &kIhex32Format,  &kRomFormat,    &kRomVerifyFormat,
    &kMemoryVerifyFormat, &kHexDumpFormat, &kNoMedium,
};

constexpr bool rows_in_order() {
  for (std::size_t i = 0; i < kMedia.size(); ++i) {
    if (static_cast<std::size_t>(kMedia[i]->medium) != i) return false;
  }
  return true;
}
static_assert(rows_in_order(), "kMedia is indexed by Medium");

bool readable(const MediumInfo& m) { return m.reader != nullptr; }
bool writable(const MediumInfo& m) { return m.writer != nullptr; }
bool verifying(const MediumInfo& m) { return m.verifier; }
bool in_file_menu(const MediumInfo& m) { return m.reader != nullptr && !m.device; }

// The media of the rows `keep` keeps, in the order of the rows. (Made when
// first asked for: whether a row has a reader is no constant expression
// in every build, the sanitizers' among them.)
struct Codes {
  std::array<Medium, kMedia.size()> codes{};
  std::size_t n = 0;
};

Codes codes_of(bool (*keep)(const MediumInfo&)) {
  Codes c;
  for (const MediumInfo* m : kMedia) {
    if (keep(*m)) c.codes[c.n++] = m->medium;
  }
  return c;
}

std::span<const Medium> span_of(const Codes& c) { return {c.codes.data(), c.n}; }

}  // namespace

const MediumInfo& medium_info(Medium m) { return *kMedia[static_cast<std::size_t>(m)]; }

std::span<const MediumInfo* const> media_rows() { return kMedia; }

std::string_view medium_name(Medium m, Lang lang) {
  const MediumInfo& info = medium_info(m);
  return info.label != Label::count_ ? label_utf8(lang, info.label) : std::string_view(info.name);
}

// The programs' code tables: 7 read, 10 write and 2 verify codes, and the 6
// file media of the menus (the media table test holds them to it).
std::span<const Medium> read_codes() {
  static const Codes c = codes_of(readable);
  return span_of(c);
}
std::span<const Medium> write_codes() {
  static const Codes c = codes_of(writable);
  return span_of(c);
}
std::span<const Medium> verify_codes() {
  static const Codes c = codes_of(verifying);
  return span_of(c);
}
std::span<const Medium> file_menu_media() {
  static const Codes c = codes_of(in_file_menu);
  return span_of(c);
}

Medium sniffed_format(std::string_view head) {
  Medium best = Medium::binary;
  int best_fit = 0;
  for (const MediumInfo* m : kMedia) {
    if (m->sniff == nullptr) continue;
    const int fit = m->sniff(head);
    if (fit > best_fit) {
      best = m->medium;
      best_fit = fit;
    }
  }
  return best;
}

}  // namespace rw

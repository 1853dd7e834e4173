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

constexpr bool readable(const MediumInfo& m) { return m.reader != nullptr; }
constexpr bool writable(const MediumInfo& m) { return m.writer != nullptr; }
constexpr bool verifying(const MediumInfo& m) { return m.verifier; }
constexpr bool in_file_menu(const MediumInfo& m) { return m.reader != nullptr && !m.device; }

template <bool (*kKeep)(const MediumInfo&)>
constexpr std::size_t count_rows() {
  std::size_t n = 0;
  for (const MediumInfo* m : kMedia) n += kKeep(*m) ? 1 : 0;
  return n;
}

// The media of the rows kKeep keeps, in the order of the rows.
template <bool (*kKeep)(const MediumInfo&)>
constexpr std::array<Medium, count_rows<kKeep>()> codes_of() {
  std::array<Medium, count_rows<kKeep>()> codes{};
  std::size_t n = 0;
  for (const MediumInfo* m : kMedia) {
    if (kKeep(*m)) codes[n++] = m->medium;
  }
  return codes;
}

constexpr auto kReadCodes = codes_of<readable>();
constexpr auto kWriteCodes = codes_of<writable>();
constexpr auto kVerifyCodes = codes_of<verifying>();
constexpr auto kFileMenu = codes_of<in_file_menu>();

// The programs' code tables: 7 read, 10 write and 2 verify codes.
static_assert(kReadCodes.size() == 7 && kWriteCodes.size() == 10 && kVerifyCodes.size() == 2);
static_assert(kFileMenu.size() == 6);

}  // namespace

const MediumInfo& medium_info(Medium m) { return *kMedia[static_cast<std::size_t>(m)]; }

std::span<const MediumInfo* const> media_rows() { return kMedia; }

std::string_view medium_name(Medium m, Lang lang) {
  const MediumInfo& info = medium_info(m);
  return info.label != Label::count_ ? label_utf8(lang, info.label) : std::string_view(info.name);
}

std::span<const Medium> read_codes() { return kReadCodes; }
std::span<const Medium> write_codes() { return kWriteCodes; }
std::span<const Medium> verify_codes() { return kVerifyCodes; }
std::span<const Medium> file_menu_media() { return kFileMenu; }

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

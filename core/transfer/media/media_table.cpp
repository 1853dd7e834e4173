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

constexpr int32_t kFileLimit = 0x3FFFFFFF;

// In the order of Medium.
// clang-format off
constexpr std::array<MediumInfo, 11> kMedia = {{
    {.medium = Medium::binary, .name = "Binary", .reader = binary_rd, .writer = binary_wt, .read_limit = kFileLimit, .write_limit = kFileLimit, .file = true},
    {.medium = Medium::sformat, .name = "S format", .reader = sfmt_rd, .writer = sfmt_wt, .read_limit = kFileLimit, .write_limit = kSrecWriteLimit, .file = true, .text = true},
    {.medium = Medium::memory, .name = "Memory", .reader = memory_rd, .writer = memory_wt, .read_limit = kLimitMemory, .write_limit = kLimitMemory},
    {.medium = Medium::ihex, .name = "Intel hex", .reader = ihex_rd, .writer = ihex_wt, .read_limit = 0xFFFF, .write_limit = 0xFFFF, .ihex_ext_type = 0, .file = true, .text = true},
    {.medium = Medium::ihex_seg, .name = label_utf8(Lang::ja, Label::ext_intel_hex).data(), .label = Label::ext_intel_hex, .reader = ihex_rd, .writer = ihex_wt, .read_limit = 0xFFFFF, .write_limit = 0xFFFFF, .ihex_ext_type = 2, .file = true, .text = true},
    {.medium = Medium::ihex32, .name = "Intel hex 32", .reader = ihex_rd, .writer = ihex_wt, .read_limit = kFileLimit, .write_limit = kFileLimit, .ihex_ext_type = 4, .file = true, .text = true},
    {.medium = Medium::rom, .name = "Rom", .reader = rom_rd, .writer = rom_wt, .read_limit = kLimitDevice, .write_limit = kLimitDevice, .device = true},
    {.medium = Medium::rom_verify, .name = "Rom verify", .writer = rom_vf, .write_limit = kLimitDevice, .device = true},
    {.medium = Medium::memory_verify, .name = "Memory verify", .writer = memory_vf, .write_limit = kLimitMemory},
    {.medium = Medium::hexdump, .name = "Hex dump", .writer = hexdump_wt, .write_limit = kFileLimit},
    {.medium = Medium::none, .name = ""},
}};
// clang-format on

// Read codes: the media with a reader. Write codes: all ten media (the
// verifiers and the dump included). Verify codes: the two verifiers.
constexpr std::array<Medium, 7> kReadCodes = {Medium::binary, Medium::sformat,  Medium::memory,
                                              Medium::ihex,   Medium::ihex_seg, Medium::ihex32,
                                              Medium::rom};
constexpr std::array<Medium, 10> kWriteCodes = {
    Medium::binary, Medium::sformat, Medium::memory,     Medium::ihex,          Medium::ihex_seg,
    Medium::ihex32, Medium::rom,     Medium::rom_verify, Medium::memory_verify, Medium::hexdump};
constexpr std::array<Medium, 2> kVerifyCodes = {Medium::rom_verify, Medium::memory_verify};

constexpr bool rows_in_order() {
  for (std::size_t i = 0; i < kMedia.size(); ++i) {
    if (static_cast<std::size_t>(kMedia[i].medium) != i) return false;
  }
  return true;
}
static_assert(rows_in_order(), "kMedia is indexed by Medium");

}  // namespace

const MediumInfo& medium_info(Medium m) { return kMedia[static_cast<std::size_t>(m)]; }

std::string_view medium_name(Medium m, Lang lang) {
  const MediumInfo& info = medium_info(m);
  return info.label != Label::count_ ? label_utf8(lang, info.label) : std::string_view(info.name);
}

std::span<const Medium> read_codes() { return kReadCodes; }
std::span<const Medium> write_codes() { return kWriteCodes; }
std::span<const Medium> verify_codes() { return kVerifyCodes; }

}  // namespace rw

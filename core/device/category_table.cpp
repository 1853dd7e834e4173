/*
 * Holds the wiring and programming parameters of the built-in categories as a compile-time table
 * and gives range-checked access to it. A row's position is its category number, so inserting or
 * removing one in the middle renumbers those after it. device_select copies the chosen row into
 * the device setup, where the pulse routines and rom_write1 read it. Where a row names a strobe
 * byte, pgm_mask clears the same bit that pgm_bit sets, such as 0xBF with 0x40, and the two must
 * change together. The name lookup goes through category_row, while maxad1b_of takes a row its
 * caller already has.
 */
#include "core/device/category_table.h"

#include <algorithm>

namespace rw {

// A field a row leaves out keeps its default (rom_category.h): byte-wide,
// strobe and hold byte 3 ("none"), bits, masks and the spare columns 0. The
// voltage codes are set when a device is selected; pulse_code, retry and mul
// are replaced then.
namespace {
using P = ProgClass;
using S = DatasheetRow;
}  // namespace

// One row per line, as a table reads.
// clang-format off
constexpr std::array<RomCategory, kCategoryCount> kCategoryTable{{
    {.name = "2716", .sheet = S::d2716, .sock_sw = 0x00, .alg = P::ce_released, .pulse_code = 0x58, .max_ad = 0x7FF, .retry = 10},  // 0
    {.name = "2732", .sheet = S::d2732, .sock_sw = 0x00, .alg = P::vpp_on_oe, .pulse_code = 0x58, .max_ad = 0xFFF, .retry = 10},  // 1
    {.name = "2732A", .sheet = S::d2732a, .sock_sw = 0x00, .alg = P::vpp_on_oe, .pulse_code = 0x58, .max_ad = 0xFFF, .retry = 10},  // 2
    {.name = "2764", .sheet = S::d2764, .sock_sw = 0x09, .pgm_byte = 1, .pgm_mask = 0xBF, .pgm_bit = 0x40, .hold_byte = 1, .hold_bit = 0x80, .alg = P::pgm_pin, .pulse_code = 0x16, .max_ad = 0x1FFF, .retry = 25, .mul = 4},  // 3
    {.name = "2764A", .sheet = S::d2764a, .sock_sw = 0x09, .pgm_byte = 1, .pgm_mask = 0xBF, .pgm_bit = 0x40, .hold_byte = 1, .hold_bit = 0x80, .alg = P::pgm_pin, .pulse_code = 0x16, .max_ad = 0x1FFF, .retry = 25, .mul = 4},  // 4
    {.name = "27128", .sheet = S::d27128, .sock_sw = 0x09, .pgm_byte = 1, .pgm_mask = 0xBF, .pgm_bit = 0x40, .hold_byte = 1, .hold_bit = 0x80, .alg = P::pgm_pin, .pulse_code = 0x16, .max_ad = 0x3FFF, .retry = 25, .mul = 3},  // 5
    {.name = "27128A", .sheet = S::d27128a, .sock_sw = 0x09, .pgm_byte = 1, .pgm_mask = 0xBF, .pgm_bit = 0x40, .hold_byte = 1, .hold_bit = 0x80, .alg = P::pgm_pin, .pulse_code = 0x16, .max_ad = 0x3FFF, .retry = 25, .mul = 3},  // 6
    {.name = "27256", .sheet = S::d27256, .sock_sw = 0x09, .hold_byte = 1, .hold_bit = 0x80, .alg = P::ce_pulse, .pulse_code = 0x16, .max_ad = 0x7FFF, .retry = 25, .mul = 3},  // 7
    {.name = "27512", .sheet = S::d27512, .sock_sw = 0x11, .alg = P::vpp_on_oe, .pulse_code = 0x16, .max_ad = 0xFFFF, .retry = 25, .mul = 3},  // 8
    {.name = "27101", .sheet = S::d27101, .sock_sw = 0x06, .pgm_byte = 2, .pgm_mask = 0xFB, .pgm_bit = 0x04, .hold_byte = 2, .hold_bit = 0x08, .alg = P::pgm_pin, .pulse_code = 0x24, .max_ad = 0x1FFFF, .retry = 25, .mul = 1},  // 9
    {.name = "27301", .sheet = S::d27301, .sock_sw = 0x46, .pgm_byte = 2, .pgm_mask = 0xFB, .pgm_bit = 0x04, .hold_byte = 2, .hold_bit = 0x08, .spare = 0x40, .alg = P::pgm_pin, .pulse_code = 0x24, .max_ad = 0x1FFFF, .retry = 25, .mul = 1},  // 10
    {.name = "271000", .sheet = S::d271000, .sock_sw = 0x46, .pgm_byte = 2, .pgm_mask = 0xFB, .pgm_bit = 0x04, .hold_byte = 2, .hold_bit = 0x08, .spare = 0x40, .alg = P::pgm_pin, .pulse_code = 0x14, .max_ad = 0x1FFFF, .retry = 10},  // 11
    {.name = "271001", .sheet = S::d271001, .sock_sw = 0x06, .pgm_byte = 2, .pgm_mask = 0xFB, .pgm_bit = 0x04, .hold_byte = 2, .hold_bit = 0x08, .alg = P::pgm_pin, .pulse_code = 0x14, .max_ad = 0x1FFFF, .retry = 10},  // 12
    {.name = "272000", .sheet = S::d272000, .sock_sw = 0x46, .pgm_byte = 2, .pgm_mask = 0xFB, .pgm_bit = 0x04, .hold_byte = 2, .hold_bit = 0x08, .alg = P::pgm_pin, .pulse_code = 0x14, .max_ad = 0x3FFFF, .retry = 10},  // 13
    {.name = "272001", .sheet = S::d272001, .sock_sw = 0x06, .pgm_byte = 2, .pgm_mask = 0xFB, .pgm_bit = 0x04, .hold_byte = 2, .hold_bit = 0x08, .alg = P::pgm_pin, .pulse_code = 0x14, .max_ad = 0x3FFFF, .retry = 10},  // 14
    {.name = "274000", .sheet = S::d274000, .sock_sw = 0x46, .hold_byte = 2, .hold_bit = 0x08, .alg = P::ce_pulse, .pulse_code = 0x52, .max_ad = 0x7FFFF, .retry = 10},  // 15
    {.name = "274001", .sheet = S::d274001, .sock_sw = 0x06, .hold_byte = 2, .hold_bit = 0x08, .alg = P::ce_pulse, .pulse_code = 0x52, .max_ad = 0x7FFFF, .retry = 10},  // 16
    {.name = "un use", .sheet = S::unused, .sock_sw = 0x00, .hold_byte = 2, .hold_bit = 0x08, .alg = P::vpp_on_oe, .pulse_code = 0x52, .max_ad = 0xFFFFF, .retry = 10},  // 17
    {.name = "278001", .sheet = S::d278001, .sock_sw = 0x12, .alg = P::vpp_on_oe, .pulse_code = 0x52, .max_ad = 0xFFFFF, .retry = 10},  // 18
    {.name = "271024", .sheet = S::d271024, .width = 1, .sock_sw = 0x06, .pgm_byte = 2, .pgm_mask = 0xFD, .pgm_bit = 0x02, .hold_byte = 2, .hold_bit = 0x04, .spare = 0x80, .alg = P::pgm_pin, .pulse_code = 0x14, .max_ad = 0xFFFF, .retry = 10},  // 19
    {.name = "272048", .sheet = S::d272048, .width = 1, .sock_sw = 0x06, .pgm_byte = 2, .pgm_mask = 0xFD, .pgm_bit = 0x02, .hold_byte = 2, .hold_bit = 0x04, .spare = 0x80, .alg = P::pgm_pin, .pulse_code = 0x14, .max_ad = 0x1FFFF, .retry = 10},  // 20
    {.name = "274096", .sheet = S::d274096, .width = 1, .sock_sw = 0x06, .hold_byte = 2, .hold_bit = 0x04, .spare = 0x80, .alg = P::ce_pulse, .pulse_code = 0x14, .max_ad = 0x3FFFF, .retry = 10},  // 21
    {.name = "MBM274000", .sheet = S::mbm274000, .sock_sw = 0x01, .hold_byte = 2, .hold_bit = 0x08, .alg = P::oe_strobe, .pulse_code = 0x52, .max_ad = 0x7FFFF, .retry = 10},  // 22
    {.name = "MBM274001", .sheet = S::mbm274001, .sock_sw = 0x01, .hold_byte = 2, .hold_bit = 0x08, .alg = P::oe_strobe, .pulse_code = 0x52, .max_ad = 0x7FFFF, .retry = 10},  // 23
    {.name = "27010", .sheet = S::d27010, .sock_sw = 0x06, .pgm_byte = 2, .pgm_mask = 0xFB, .pgm_bit = 0x04, .hold_byte = 2, .hold_bit = 0x08, .alg = P::pgm_pin, .pulse_code = 0x14, .max_ad = 0x1FFFF, .retry = 10},  // 24
    {.name = "27020", .sheet = S::d27020, .sock_sw = 0x06, .pgm_byte = 2, .pgm_mask = 0xFB, .pgm_bit = 0x04, .hold_byte = 2, .hold_bit = 0x08, .alg = P::pgm_pin, .pulse_code = 0x14, .max_ad = 0x3FFFF, .retry = 10},  // 25
    {.name = "27040", .sheet = S::d27040, .sock_sw = 0x06, .hold_byte = 2, .hold_bit = 0x08, .alg = P::ce_pulse, .pulse_code = 0x52, .max_ad = 0x7FFFF, .retry = 10},  // 26
    {.name = "27080", .sheet = S::d27080, .sock_sw = 0x12, .alg = P::vpp_on_oe, .pulse_code = 0x52, .max_ad = 0xFFFFF, .retry = 10},  // 27
    {.name = "27210", .sheet = S::d27210, .width = 1, .sock_sw = 0x06, .pgm_byte = 2, .pgm_mask = 0xFD, .pgm_bit = 0x02, .hold_byte = 2, .hold_bit = 0x08, .spare = 0x80, .alg = P::pgm_pin, .pulse_code = 0x14, .max_ad = 0xFFFF, .retry = 10},  // 28
    {.name = "27240", .sheet = S::d27240, .width = 1, .sock_sw = 0x06, .hold_byte = 2, .hold_bit = 0x08, .spare = 0x80, .alg = P::ce_pulse, .pulse_code = 0x14, .max_ad = 0x3FFFF, .retry = 10},  // 29
    {.name = "27256SP", .sheet = S::d27256sp, .sock_sw = 0x09, .hold_byte = 1, .hold_bit = 0x80, .alg = P::ce_pulse, .pulse_code = 0x16, .max_ad = 0x7FFF, .retry = 25, .mul = 3, .sp = 1},  // 30
    {.name = "27512SP", .sheet = S::d27512sp, .sock_sw = 0x11, .hold_byte = 1, .hold_bit = 0x80, .alg = P::vpp_on_oe, .pulse_code = 0x16, .max_ad = 0xFFFF, .retry = 25, .mul = 3, .sp = 1},  // 31
    {.name = "27010SP", .sheet = S::d27010sp, .sock_sw = 0x06, .pgm_byte = 2, .pgm_mask = 0xFB, .pgm_bit = 0x04, .hold_byte = 2, .hold_bit = 0x08, .alg = P::pgm_pin, .pulse_code = 0x14, .max_ad = 0x1FFFF, .retry = 10, .sp = 1},  // 32
    {.name = "27020SP", .sheet = S::d27020sp, .sock_sw = 0x06, .pgm_byte = 2, .pgm_mask = 0xFB, .pgm_bit = 0x04, .hold_byte = 2, .hold_bit = 0x08, .alg = P::pgm_pin, .pulse_code = 0x14, .max_ad = 0x3FFFF, .retry = 10, .sp = 1},  // 33
    {.name = "27040SP", .sheet = S::d27040sp, .sock_sw = 0x06, .hold_byte = 2, .hold_bit = 0x08, .alg = P::ce_pulse, .pulse_code = 0x52, .max_ad = 0x7FFFF, .retry = 10, .sp = 1},  // 34
    {.name = "27080SP", .sheet = S::d27080sp, .sock_sw = 0x12, .alg = P::vpp_on_oe, .pulse_code = 0x52, .max_ad = 0xFFFFF, .retry = 10, .sp = 1},  // 35
    {.name = "27210SP", .sheet = S::d27210sp, .width = 1, .sock_sw = 0x06, .pgm_byte = 2, .pgm_mask = 0xFD, .pgm_bit = 0x02, .hold_byte = 2, .hold_bit = 0x04, .spare = 0x80, .alg = P::pgm_pin, .pulse_code = 0x14, .max_ad = 0xFFFF, .retry = 10, .sp = 1},  // 36
    {.name = "27240SP", .sheet = S::d27240sp, .width = 1, .sock_sw = 0x06, .hold_byte = 2, .hold_bit = 0x04, .spare = 0x80, .alg = P::ce_pulse, .pulse_code = 0x14, .max_ad = 0x3FFFF, .retry = 10, .sp = 1},  // 37
    {.name = "28F256", .sheet = S::f28f256, .sock_sw = 0x09, .hold_byte = 2, .hold_bit = 0x08, .alg = P::flash, .pulse_code = 0x16, .max_ad = 0x7FFF, .retry = 25, .mul = 3},  // 38
    {.name = "28F512", .sheet = S::f28f512, .sock_sw = 0x06, .hold_byte = 2, .hold_bit = 0x08, .alg = P::flash, .pulse_code = 0x16, .max_ad = 0xFFFF, .retry = 25, .mul = 3},  // 39
    {.name = "28F010", .sheet = S::f28f010, .sock_sw = 0x06, .pgm_byte = 2, .pgm_mask = 0xFB, .pgm_bit = 0x04, .hold_byte = 2, .hold_bit = 0x08, .alg = P::flash, .pulse_code = 0x14, .max_ad = 0x1FFFF, .retry = 10},  // 40
    {.name = "28F020", .sheet = S::f28f020, .sock_sw = 0x06, .pgm_byte = 2, .pgm_mask = 0xFB, .pgm_bit = 0x04, .hold_byte = 2, .hold_bit = 0x08, .alg = P::flash, .pulse_code = 0x14, .max_ad = 0x3FFFF, .retry = 10},  // 41
    {.name = "28F040", .sheet = S::f28f040, .sock_sw = 0x06, .hold_byte = 2, .hold_bit = 0x08, .alg = P::flash, .pulse_code = 0x52, .max_ad = 0x7FFFF, .retry = 10},  // 42
    {.name = "28F210", .sheet = S::f28f210, .width = 1, .sock_sw = 0x06, .pgm_byte = 2, .pgm_mask = 0xFD, .pgm_bit = 0x02, .hold_byte = 2, .hold_bit = 0x04, .spare = 0x80, .alg = P::flash, .pulse_code = 0x14, .max_ad = 0xFFFF, .retry = 10},  // 43
    {.name = "28F240", .sheet = S::f28f240, .width = 1, .sock_sw = 0x06, .hold_byte = 2, .hold_bit = 0x04, .spare = 0x80, .alg = P::flash, .pulse_code = 0x14, .max_ad = 0x3FFFF, .retry = 10},  // 44
    {.name = "28F102", .sheet = S::f28f102, .width = 1, .sock_sw = 0x06, .pgm_byte = 2, .pgm_mask = 0xFD, .pgm_bit = 0x02, .hold_byte = 2, .hold_bit = 0x04, .spare = 0x80, .alg = P::flash, .pulse_code = 0x14, .max_ad = 0xFFFF, .retry = 10},  // 45
    {.name = "29C256", .sheet = S::at29c256, .sock_sw = 0x01, .pgm_byte = 1, .pgm_mask = 0x7F, .pgm_bit = 0x80, .alg = P::at29_page, .pulse_code = 0x14, .max_ad = 0x7FFF, .retry = 1},  // 46
    {.name = "28C256", .sheet = S::at28c256, .sock_sw = 0x01, .pgm_byte = 1, .pgm_mask = 0xBF, .pgm_bit = 0x40, .alg = P::at28_page, .pulse_code = 0x14, .max_ad = 0x7FFF, .retry = 1},  // 47
}};
// clang-format on

// A row without its data-sheet row would be a part allowed nothing.
static_assert(std::none_of(kCategoryTable.begin(), kCategoryTable.end(),
                           [](const RomCategory& r) { return r.sheet == DatasheetRow::none; }),
              "every category row names its data-sheet row");

// Returns a pointer into the constant table itself, not a copy. The table lasts as long as the
// program, so a caller may keep the pointer and has nothing to free. Callers have to test for
// nullptr before using it: device_select does so first, and refuses the device before the setup is
// overwritten.
const RomCategory* category_row(int ctg) {
  // Both ends need the test because ctg is a signed number taken from a device definition. A value
  // of -1 would turn into a huge index in the cast below, and kCategoryCount itself is already one
  // past the last row.
  if (ctg < 0 || ctg >= kCategoryCount) return nullptr;
  // The range test has ruled out negative numbers, so the cast keeps the value. Indexing a
  // std::array this way does no checking of its own and relies on that test.
  return &kCategoryTable[static_cast<std::size_t>(ctg)];
}

// The result has exactly width characters, which keeps list columns aligned. Row 0 at width 8
// gives "2716" and four blanks. Row 22, "MBM274000", is cut at that width to "MBM27400", and row
// 23 gives the same text, so the result is for display and cannot identify a category.
std::string category_name_text(int ctg, std::size_t width) {
  // The checked lookup lets a bad number from a definition still be listed, since it comes back as
  // nullptr instead of reading outside the table.
  const RomCategory* row = category_row(ctg);
  // The name is copied into a string of its own, so the resizing below leaves the table's text
  // alone.
  std::string text = row != nullptr ? row->name : "?";
  // One call does both the padding and the cutting: a shorter text is filled up with blanks and a
  // longer one loses its tail. "?" at width 12 becomes the mark and 11 blanks, and width 0 gives
  // an empty string.
  text.resize(width, ' ');
  return text;
}

// max_ad counts device addresses, and on a word-wide row (width 1) each of them holds two bytes.
// Row 19 has max_ad 0xFFFF: the shift gives 0x1FFFE, the low byte of the last word, and setting
// bit 0 gives 0x1FFFF, its high byte. On a byte-wide row the shift is by 0 and the bit is already
// set, as each max_ad in the table is odd, so row 0 stays at 0x7FF. rom_write1 forms its byte
// addresses in the same way.
int32_t maxad1b_of(const RomCategory& row) {
  // The shift is done unsigned and the result converted back. The largest results from the table
  // are 0xFFFFF for byte-wide rows and 0x7FFFF for word-wide ones, far below the int32_t limit.
  // Only widths 0 and 1 fit this formula: with width 2, setting bit 0 alone would stop two bytes
  // short of the last one.
  return static_cast<int32_t>((static_cast<uint32_t>(row.max_ad) << row.width) | 1u);
}

}  // namespace rw

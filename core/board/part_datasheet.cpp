/*
 * Holds the electrical limits of each ROM category and tells whether a set of supplies stays
 * within them. Family rows carry the figures, and named copies them into a table with one row per
 * category, all at compile time. A caller looks a row up by category name and hands it to
 * outside_ranges with the voltages and pulse width it intends to use. The answer is an empty
 * string when they are allowed, or else a sentence for the operator about the first figure that is
 * not. Nothing here changes after start-up, so the order of calls does not matter.
 */
#include "core/board/part_datasheet.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "core/board/pins/socket_pin_maps.h"

namespace rw {

namespace {

// Times are whole nanoseconds, so a fraction is written as a product and then a quotient: 475 * us
// / 10 is 47,500 ns. Dividing first would lose digits, as 475 / 10 gives 47.
constexpr int64_t us = 1000;
constexpr int64_t ms = 1000 * us;

// Families. Reading Vcc 5 V +-10 % for the CMOS parts, +-5 % for the NMOS ones.
constexpr PartDatasheet k2716{
    .category = "2716",
    .source =
        "NMOS 2716: Vcc 5 V +-5 %, Vpp 25 V +-1 V (26.5 V maximum), one 50 ms pulse "
        "(45-55 ms) per byte, Vpp wired to its pin",
    .read_vcc_min_mv = 4750,
    .read_vcc_max_mv = 5250,
    .prog_vcc_min_mv = 4750,
    .prog_vcc_max_mv = 5250,
    .prog_vpp_min_mv = 24000,
    .prog_vpp_max_mv = 26000,
    .vcc_abs_max_mv = 6000,
    .vpp_abs_max_mv = 26500,
    .pulse_min_ns = 45 * ms,
    .pulse_max_ns = 55 * ms,
    .vpp_nominal_mv = 25000,
    .need_min_ns = 15 * ms,
    .need_max_ns = 40 * ms,
    .write_cycle_ns = 0,
    .sector = 0,
    .vpp_wired = true,
    .typical_pulse_code = 0x42};
// The voltages and times equal those of the 2716, but vpp_wired is false because Vpp shares the OE
// pin. outside_ranges therefore looks at Vpp for this part only when programming, not when
// reading.
constexpr PartDatasheet k2732{
    .category = "2732",
    .source =
        "NMOS 2732: Vcc 5 V +-5 %, Vpp 25 V +-1 V on OE/Vpp (26.5 V maximum), 50 ms pulses "
        "(45-55 ms)",
    .read_vcc_min_mv = 4750,
    .read_vcc_max_mv = 5250,
    .prog_vcc_min_mv = 4750,
    .prog_vcc_max_mv = 5250,
    .prog_vpp_min_mv = 24000,
    .prog_vpp_max_mv = 26000,
    .vcc_abs_max_mv = 6000,
    .vpp_abs_max_mv = 26500,
    .pulse_min_ns = 45 * ms,
    .pulse_max_ns = 55 * ms,
    .vpp_nominal_mv = 25000,
    .need_min_ns = 15 * ms,
    .need_max_ns = 40 * ms,
    .write_cycle_ns = 0,
    .sector = 0,
    .vpp_wired = false,
    .typical_pulse_code = 0x42};
// Among the limits only the Vpp figures differ from the 2732, and the two programming ranges do
// not overlap. A setting of 25 V meant for a 2732 is refused here as above 21.5 V, and 21 V is
// refused for a 2732 as below 24 V.
constexpr PartDatasheet k2732a{
    .category = "2732A",
    .source =
        "NMOS 2732A: Vcc 5 V +-5 %, Vpp 21 V +-0.5 V on OE/Vpp (22 V maximum), 50 ms pulses "
        "(45-55 ms)",
    .read_vcc_min_mv = 4750,
    .read_vcc_max_mv = 5250,
    .prog_vcc_min_mv = 4750,
    .prog_vcc_max_mv = 5250,
    .prog_vpp_min_mv = 20500,
    .prog_vpp_max_mv = 21500,
    .vcc_abs_max_mv = 6000,
    .vpp_abs_max_mv = 22000,
    .pulse_min_ns = 45 * ms,
    .pulse_max_ns = 55 * ms,
    .vpp_nominal_mv = 21000,
    .need_min_ns = 15 * ms,
    .need_max_ns = 40 * ms,
    .write_cycle_ns = 0,
    .sector = 0,
    .vpp_wired = false,
    .typical_pulse_code = 0x42};
// Standard 50 ms programming at Vcc 5 V or the fast algorithm at Vcc 6 V:
// 1 ms pulses (0.95-1.05 ms), up to 15, then an over-programming pulse of 4X
// ms (at most 63 ms).
constexpr PartDatasheet kNmos21{
    .category = "",
    .source =
        "NMOS 2764/27128: Vcc 5-6 V, Vpp 21 V +-0.5 V (22 V maximum), 1 ms pulses and "
        "a 4X ms over-programming pulse (0.95-63 ms) or one 50 ms pulse",
    .read_vcc_min_mv = 4750,
    .read_vcc_max_mv = 5250,
    .prog_vcc_min_mv = 4750,
    .prog_vcc_max_mv = 6250,
    .prog_vpp_min_mv = 20500,
    .prog_vpp_max_mv = 21500,
    .vcc_abs_max_mv = 7000,
    .vpp_abs_max_mv = 22000,
    .pulse_min_ns = 950 * us,
    .pulse_max_ns = 63 * ms,
    .vpp_nominal_mv = 21000,
    .need_min_ns = 300 * us,
    .need_max_ns = 950 * us,
    .write_cycle_ns = 0,
    .sector = 0,
    .vpp_wired = false,
    .typical_pulse_code = 0x34};
// 2764A..27512 (NMOS, Vcc 6 V, Vpp 12.5 V +-0.3 V, 1 ms pulses and a 3X ms
// over-programming pulse up to 78.75 ms) and their CMOS successors 27C64..
// 27C512 (Vcc 6.25 V, Vpp 12.75 V +-0.25 V, 100 us pulses of 95-105 us).
constexpr PartDatasheet kMos125{
    .category = "",
    .source =
        "2764A-27512 (Vcc 6 V, Vpp 12.5 V +-0.3 V, 1 ms pulses, 3X over-programming up to "
        "78.75 ms) and 27C64-27C512 (Vcc 6.25 V, Vpp 12.75 V +-0.25 V, 100 us pulses "
        "95-105 us); 14 V Vpp and 7 V Vcc maximum",
    .read_vcc_min_mv = 4500,
    .read_vcc_max_mv = 5500,
    .prog_vcc_min_mv = 5750,
    .prog_vcc_max_mv = 6500,
    .prog_vpp_min_mv = 12200,
    .prog_vpp_max_mv = 13000,
    .vcc_abs_max_mv = 7000,
    .vpp_abs_max_mv = 14000,
    .pulse_min_ns = 95 * us,
    .pulse_max_ns = 7875 * ms / 100,
    .vpp_nominal_mv = 12750,
    .need_min_ns = 30 * us,
    .need_max_ns = 95 * us,
    .write_cycle_ns = 0,
    .sector = 0,
    .vpp_wired = false,
    .typical_pulse_code = 0x24};
// 1-4 Mbit CMOS: Vcc 6.25 V +-0.25 V, Vpp 12.5 V +-0.25 V (Hitachi, Toshiba,
// NEC, Fujitsu) to 12.75 V +-0.25 V (Intel, AMD, ST), 100 us pulses (95-105 us),
// an over-programming pulse of up to 25 of them.
constexpr PartDatasheet kCmos{
    .category = "",
    .source =
        "1-4 Mbit CMOS EPROMs: Vcc 6.25 V +-0.25 V, Vpp 12.5-12.75 V +-0.25 V (14 V maximum), "
        "100 us pulses (95 us-2.625 ms with over-programming)",
    .read_vcc_min_mv = 4500,
    .read_vcc_max_mv = 5500,
    .prog_vcc_min_mv = 6000,
    .prog_vcc_max_mv = 6500,
    .prog_vpp_min_mv = 12250,
    .prog_vpp_max_mv = 13000,
    .vcc_abs_max_mv = 7000,
    .vpp_abs_max_mv = 14000,
    .pulse_min_ns = 95 * us,
    .pulse_max_ns = 2625 * us,
    .vpp_nominal_mv = 12750,
    .need_min_ns = 30 * us,
    .need_max_ns = 95 * us,
    .write_cycle_ns = 0,
    .sector = 0,
    .vpp_wired = false,
    .typical_pulse_code = 0x24};
// AMD 27C210/27C240 class word-wide parts programmed at 13 V in the catalogue.
constexpr PartDatasheet kCmos13{
    .category = "",
    .source =
        "word-wide CMOS EPROMs 27C210/27C240: Vcc 6.25 V +-0.25 V, Vpp 12.75-13 V +-0.25 V "
        "(14 V maximum), 100 us pulses (95 us-2.625 ms)",
    .read_vcc_min_mv = 4500,
    .read_vcc_max_mv = 5500,
    .prog_vcc_min_mv = 6000,
    .prog_vcc_max_mv = 6500,
    .prog_vpp_min_mv = 12500,
    .prog_vpp_max_mv = 13250,
    .vcc_abs_max_mv = 7000,
    .vpp_abs_max_mv = 14000,
    .pulse_min_ns = 95 * us,
    .pulse_max_ns = 2625 * us,
    .vpp_nominal_mv = 12750,
    .need_min_ns = 30 * us,
    .need_max_ns = 95 * us,
    .write_cycle_ns = 0,
    .sector = 0,
    .vpp_wired = false,
    .typical_pulse_code = 0x24};
// 8 Mbit: 50 us pulses (ST M27C801, NEC uPD27C8001) or 100 us.
constexpr PartDatasheet kCmos8m{
    .category = "",
    .source =
        "8 Mbit CMOS EPROMs M27C801/uPD27C8001: Vcc 6.25 V +-0.25 V, Vpp 12.5-12.75 V "
        "+-0.25 V on OE/Vpp (14 V maximum), 50 us pulses (47.5-105 us)",
    .read_vcc_min_mv = 4500,
    .read_vcc_max_mv = 5500,
    .prog_vcc_min_mv = 6000,
    .prog_vcc_max_mv = 6500,
    .prog_vpp_min_mv = 12250,
    .prog_vpp_max_mv = 13000,
    .vcc_abs_max_mv = 7000,
    .vpp_abs_max_mv = 14000,
    .pulse_min_ns = 475 * us / 10,
    .pulse_max_ns = 105 * us,
    .vpp_nominal_mv = 12750,
    .need_min_ns = 15 * us,
    .need_max_ns = 47 * us,
    .write_cycle_ns = 0,
    .sector = 0,
    .vpp_wired = false,
    .typical_pulse_code = 0x24};
// Flash: read like EPROMs here; 12 V +-5 % for program and erase, 10 us pulses.
constexpr PartDatasheet kFlash{
    .category = "",
    .source =
        "28F flash: Vcc 5 V +-10 %, Vpp 12 V +-5 % (14 V maximum), 10 us program pulses "
        "(no programming method on this board)",
    .read_vcc_min_mv = 4500,
    .read_vcc_max_mv = 5500,
    .prog_vcc_min_mv = 4500,
    .prog_vcc_max_mv = 5500,
    .prog_vpp_min_mv = 11400,
    .prog_vpp_max_mv = 12600,
    .vcc_abs_max_mv = 7000,
    .vpp_abs_max_mv = 14000,
    .pulse_min_ns = 95 * us / 10,
    .pulse_max_ns = 105 * us / 10,
    .vpp_nominal_mv = 12000,
    .need_min_ns = 5 * us,
    .need_max_ns = 9 * us,
    .write_cycle_ns = 0,
    .sector = 0,
    .vpp_wired = false,
    .typical_pulse_code = 0x14};
// Atmel EEPROMs: 5 V +-10 %, 6.25 V on any pin at most, 10 ms write cycle at
// most (simulated at 5 ms, a typical part), 64-byte pages.
constexpr PartDatasheet kAt29{
    .category = "29C256",
    .source =
        "Atmel AT29C256: Vcc 5 V +-10 % (6.25 V maximum), 64-byte sectors written whole, "
        "10 ms program cycle at most (5 ms here)",
    .read_vcc_min_mv = 4500,
    .read_vcc_max_mv = 5500,
    .prog_vcc_min_mv = 4500,
    .prog_vcc_max_mv = 5500,
    .prog_vpp_min_mv = 0,
    .prog_vpp_max_mv = 0,
    .vcc_abs_max_mv = 6250,
    .vpp_abs_max_mv = 0,
    .pulse_min_ns = 0,
    .pulse_max_ns = 0,
    .vpp_nominal_mv = 0,
    .need_min_ns = 0,
    .need_max_ns = 0,
    .write_cycle_ns = 5 * ms,
    .sector = 64,
    .vpp_wired = false,
    .toggle_bit = true,
    .typical_pulse_code = 0x44};
// The zero Vpp and pulse maxima switch those two checks off in outside_ranges, which leaves Vcc as
// the one figure tested. Unlike the 29C256 row, sector is 0, since this part writes only the bytes
// that were loaded and not a whole sector.
constexpr PartDatasheet kAt28{
    .category = "28C256",
    .source =
        "Atmel AT28C256: Vcc 5 V +-10 % (6.25 V maximum), 64-byte pages, only loaded bytes "
        "written, 10 ms write cycle at most (5 ms here)",
    .read_vcc_min_mv = 4500,
    .read_vcc_max_mv = 5500,
    .prog_vcc_min_mv = 4500,
    .prog_vcc_max_mv = 5500,
    .prog_vpp_min_mv = 0,
    .prog_vpp_max_mv = 0,
    .vcc_abs_max_mv = 6250,
    .vpp_abs_max_mv = 0,
    .pulse_min_ns = 0,
    .pulse_max_ns = 0,
    .vpp_nominal_mv = 0,
    .need_min_ns = 0,
    .need_max_ns = 0,
    .write_cycle_ns = 5 * ms,
    .sector = 0,
    .vpp_wired = false,
    .toggle_bit = true,
    .typical_pulse_code = 0x44};
// The placeholder row "un use" has no part of its own: the widest figures.
constexpr PartDatasheet kAny{
    .category = "",
    .source =
        "no part of its own: the widest EPROM figures (Vcc 4.75-6.5 V, Vpp 12-13.25 V, "
        "47.5 us-78.75 ms pulses)",
    .read_vcc_min_mv = 4500,
    .read_vcc_max_mv = 5500,
    .prog_vcc_min_mv = 4750,
    .prog_vcc_max_mv = 6500,
    .prog_vpp_min_mv = 12000,
    .prog_vpp_max_mv = 13250,
    .vcc_abs_max_mv = 7000,
    .vpp_abs_max_mv = 14000,
    .pulse_min_ns = 475 * us / 10,
    .pulse_max_ns = 7875 * ms / 100,
    .vpp_nominal_mv = 12750,
    .need_min_ns = 15 * us,
    .need_max_ns = 47 * us,
    .write_cycle_ns = 0,
    .sector = 0,
    .vpp_wired = false,
    .typical_pulse_code = 0x24};

// Makes one table row from a family: the limits are copied, then the category name, the Vpp wiring
// and the socket pins are filled in. The row keeps the address of pins, not a copy, so the map
// must have static storage.
constexpr PartDatasheet named(const PartDatasheet& family, const char* category,
                              const SocketPinMap& pins, bool wired = false) {
  PartDatasheet d = family;
  d.category = category;
  // The argument can add the wiring but cannot remove it. The 2716 row passes nothing and stays
  // wired through its family, while MBM274000 passes true and becomes wired although kCmos is not.
  d.vpp_wired = wired || family.vpp_wired;
  d.pins = &pins;
  return d;
}

// The 48 categories in table order, each with its socket pin map. The
// rows of a size that differ in their socket switches only (271000 and
// 271001, 272000 and 272001, 274000 and 274001) route Vpp to another pin:
// their data and address lines sit on the pins of the JEDEC 32-pin parts.
constexpr std::array<PartDatasheet, 48> kTable{{
    named(k2716, "2716", kPins2716),
    named(k2732, "2732", kPins2732),
    named(k2732a, "2732A", kPins2732),
    named(kNmos21, "2764", kPins2764),
    named(kMos125, "2764A", kPins2764),
    named(kNmos21, "27128", kPins27128),
    named(kMos125, "27128A", kPins27128),
    named(kMos125, "27256", kPins27256),
    named(kMos125, "27512", kPins27512),
    named(kCmos, "27101", kPins27C010),
    named(kCmos, "27301", kPins27C010),
    named(kCmos, "271000", kPins27C010),
    named(kCmos, "271001", kPins27C010),
    named(kCmos, "272000", kPins27C020),
    named(kCmos, "272001", kPins27C020),
    named(kCmos, "274000", kPins27C040),
    named(kCmos, "274001", kPins27C040),
    named(kAny, "un use", kPins27C080),
    named(kCmos8m, "278001", kPins27C080),
    named(kCmos, "271024", kPins27C1024),
    named(kCmos, "272048", kPins27C2048),
    named(kCmos, "274096", kPins27C4096),
    named(kCmos, "MBM274000", kPins27C040, true),
    named(kCmos, "MBM274001", kPins27C040, true),
    named(kCmos, "27010", kPins27C010),
    named(kCmos, "27020", kPins27C020),
    named(kCmos, "27040", kPins27C040),
    named(kCmos8m, "27080", kPins27C080),
    named(kCmos13, "27210", kPins27C1024),
    named(kCmos13, "27240", kPins27C4096),
    named(kMos125, "27256SP", kPins27256),
    named(kMos125, "27512SP", kPins27512),
    named(kCmos, "27010SP", kPins27C010),
    named(kCmos, "27020SP", kPins27C020),
    named(kCmos, "27040SP", kPins27C040),
    named(kCmos8m, "27080SP", kPins27C080),
    named(kCmos13, "27210SP", kPins27C1024),
    named(kCmos13, "27240SP", kPins27C4096),
    named(kFlash, "28F256", kPins28F256),
    named(kFlash, "28F512", kPins28F512),
    named(kFlash, "28F010", kPins27C010),
    named(kFlash, "28F020", kPins27C020),
    named(kFlash, "28F040", kPinsFlash4M),
    named(kFlash, "28F210", kPins27C1024),
    named(kFlash, "28F240", kPins27C4096),
    named(kFlash, "28F102", kPins27C1024),
    named(kAt29, "29C256", kPins28C256),
    named(kAt28, "28C256", kPins28C256),
}};

}  // namespace

// No data sheet: no range holds anything, so nothing is allowed.
constexpr PartDatasheet kNone{.category = "",
                              .source = "no data sheet: nothing is allowed",
                              .read_vcc_min_mv = 1,
                              .read_vcc_max_mv = 0,
                              .prog_vcc_min_mv = 1,
                              .prog_vcc_max_mv = 0,
                              .prog_vpp_min_mv = 0,
                              .prog_vpp_max_mv = 0,
                              .vcc_abs_max_mv = 0,
                              .vpp_abs_max_mv = 0,
                              .pulse_min_ns = 0,
                              .pulse_max_ns = 0,
                              .vpp_nominal_mv = 0,
                              .need_min_ns = 0,
                              .need_max_ns = 0,
                              .write_cycle_ns = 0,
                              .sector = 0,
                              .vpp_wired = false,
                              .typical_pulse_code = 0};

// Walks the table from the start and returns the matching row, or nullptr when category is null or
// unknown. The pointer leads into the constant table, so it stays valid and must not be freed.
const PartDatasheet* find_part_datasheet(const char* category) {
  if (category == nullptr) return nullptr;
  for (const PartDatasheet& d : kTable) {
    // The whole name has to match, including case and suffix: "2764" does not find "2764A", whose
    // Vpp is far lower. Category names in the table must stay distinct, as a second row with the
    // same name would never be reached.
    if (std::strcmp(d.category, category) == 0) return &d;
  }
  return nullptr;
}

// Gives callers a row in every case, so they need no null test. An unknown category gets kNone,
// whose Vcc ranges run from 1 down to 0 and so hold no value; even 0 mV is refused. That Vcc test
// does all the refusing, because the zero Vpp and pulse maxima of kNone skip the other checks.
const PartDatasheet& part_datasheet(const char* category) {
  const PartDatasheet* d = find_part_datasheet(category);
  // Use find_part_datasheet instead where an unknown category has to be told apart from one with a
  // row.
  return d != nullptr ? *d : kNone;
}

namespace {

// 21000 -> "21V", 12500 -> "12.5V", 6250 -> "6.25V".
std::string volts(int32_t mv) {
  char text[32];
  // Two fixed decimals guarantee a decimal point in the text, and the trimming depends on it.
  // 20000 becomes "20.00", loses its zeros down to "20." and then the point; without the point the
  // zero of 20 would go too.
  std::snprintf(text, sizeof text, "%.2f", mv / 1000.0);
  std::string v(text);
  while (v.back() == '0') v.pop_back();
  if (v.back() == '.') v.pop_back();
  return v + "V";
}

// Unlike volts, this keeps both decimals, so the two ends line up in form: 24000 and 26000 give
// "24.00-26.00 V".
std::string volt_range(int32_t lo, int32_t hi) {
  char text[48];
  // The longest int32_t value in volts takes 11 characters, so two of them with the dash and the
  // unit fit into the buffer.
  std::snprintf(text, sizeof text, "%.2f-%.2f V", lo / 1000.0, hi / 1000.0);
  return text;
}

// A width in the unit that suits it: "100us", "50ms", "2.5s".
std::string width(int64_t ns) {
  // The format %g drops trailing zeros and an unneeded point, so no trimming is needed here:
  // 47,500 ns gives "47.5us" and 78,750,000 ns gives "78.75ms". The limits belong to the larger
  // unit, so exactly 1,000,000 ns reads "1ms".
  char text[32];
  if (ns < 1'000'000) {
    std::snprintf(text, sizeof text, "%gus", static_cast<double>(ns) / 1e3);
  } else if (ns < 1'000'000'000) {
    std::snprintf(text, sizeof text, "%gms", static_cast<double>(ns) / 1e6);
  } else {
    std::snprintf(text, sizeof text, "%gs", static_cast<double>(ns) / 1e9);
  }
  return text;
}

// Builds the sentence shown to the operator. The flag above picks both the comparison and the
// consequence, so it has to agree with the side on which the figure missed the range. For 25 V on
// a 2732A the text begins "Vpp 25V is above the 2732A's programming range 20.50-21.50 V: the part
// would be damaged".
std::string refusal(const std::string& figure, bool above, std::string_view part,
                    const std::string& range) {
  // part is converted to a std::string first because a std::string_view cannot be joined to a
  // string with + directly.
  return figure + (above ? " is above the " : " is below the ") + std::string(part) + "'s " +
         range + (above ? ": the part would be damaged" : ": the part would not work reliably") +
         ". Fix its entry in ROM.CFG or VC.CFG";
}

// Tests one voltage and returns an empty string when it is in range, which is what outside_ranges
// looks for before it goes on to the next figure. what names the supply and range_name says which
// range was applied.
std::string check(const std::string& what, int32_t mv, int32_t lo, int32_t hi,
                  std::string_view part, const char* range_name) {
  // Both ends belong to the range: with 4750 to 5250 mV, 5250 passes and 5251 is refused.
  if (mv >= lo && mv <= hi) return {};
  // The value is known to be outside by now, so in a normal range not being above hi means being
  // below lo.
  return refusal(what + " " + volts(mv), mv > hi, part,
                 std::string(range_name) + " " + volt_range(lo, hi));
}

}  // namespace

// Compares the supplies with the row and returns the first objection, or an empty string when
// there is none. Vcc comes first, then Vpp, then the pulse width, and a later figure is looked at
// only while the earlier ones passed. The absolute maxima of the row take no part; the limits are
// the narrower operating ranges. part is used only for the wording.
std::string outside_ranges(const PartDatasheet& d, std::string_view part, const PartSupplies& s) {
  // A row whose highest programming Vpp is zero, such as the 28C256, has no Vpp to check.
  const bool vpp_pin = d.prog_vpp_max_mv != 0;
  if (!s.programming) {
    std::string why =
        check("Vcc", s.vcc_mv, d.read_vcc_min_mv, d.read_vcc_max_mv, part, "reading range");
    // While reading, Vpp matters only where it is wired to its pin and so reaches the part in this
    // state too. The pulse width is not examined in this branch.
    if (why.empty() && vpp_pin && d.vpp_wired) {
      // The lower limit is 0 and not the programming minimum, because a part being read does not
      // need its programming voltage. A 2716 with Vpp at 5 V passes here, although programming it
      // takes at least 24 V.
      why = check("Vpp", s.vpp_mv, 0, d.prog_vpp_max_mv, part, "programming range");
      if (!why.empty()) {
        // The text from check would show the range as starting at 0.00 V, so it is replaced by one
        // with the real programming range, 24.00-26.00 V for a 2716. Above is fixed to true
        // because a Vpp of zero or more can miss this range only at the top.
        why = refusal("Vpp " + volts(s.vpp_mv), true, part,
                      "programming range " + volt_range(d.prog_vpp_min_mv, d.prog_vpp_max_mv));
      }
    }
    return why;
  }
  // Programming has its own Vcc range, and a good reading voltage may fall outside it. 5 V reads a
  // 27256 but is refused here as below its 5.75 V minimum.
  std::string why =
      check("Vcc", s.vcc_mv, d.prog_vcc_min_mv, d.prog_vcc_max_mv, part, "programming range");
  // Now the lower limit counts as well: 12 V on a 27010 is refused as below 12.25 V, with the
  // warning that the part would not work reliably.
  if (why.empty() && vpp_pin) {
    why = check("Vpp", s.vpp_mv, d.prog_vpp_min_mv, d.prog_vpp_max_mv, part, "programming range");
  }
  // A zero maximum means that the part is not programmed with timed pulses, and the width is then
  // ignored. Otherwise both ends are allowed: a 27010 takes 95 us up to 2.625 ms, and 50 us is
  // refused as too short.
  if (why.empty() && d.pulse_max_ns != 0 &&
      (s.pulse_ns < d.pulse_min_ns || s.pulse_ns > d.pulse_max_ns)) {
    // check handles millivolts only, so the sentence for a time is put together here from width
    // and refusal.
    why = refusal("The pulse width " + width(s.pulse_ns), s.pulse_ns > d.pulse_max_ns, part,
                  "pulse width range " + width(d.pulse_min_ns) + "-" + width(d.pulse_max_ns));
  }
  return why;
}

}  // namespace rw

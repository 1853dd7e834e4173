/*
 * Builds category rows whose supply codes, pulse and retries are worked out from the part's data
 * sheet, and turns failed lookups and broken simulator rules into readable test output.
 */
#include "board_fixture.h"

#include "core/board/board_timer.h"
#include "core/board/part_datasheet.h"
#include "core/device/category_table.h"

namespace rw::test {

RomCategory board_test_row(int ctg) {
  RomCategory c = *category_row(ctg);
  const PartDatasheet& d = part_datasheet(c.sheet);
  // Midpoint in tenths of a volt, rounded down: 6000 and 6500 mV give 62.
  c.vcc_code = static_cast<int16_t>((d.prog_vcc_min_mv + d.prog_vcc_max_mv) / 200);
  c.vpp_code =
      d.vpp_nominal_mv != 0 ? static_cast<int16_t>((d.vpp_nominal_mv + 50) / 100) : c.vcc_code;
  c.vpp_code2 = c.vpp_code;
  c.pulse_code = d.typical_pulse_code;
  c.retry = 25;
  // The largest over-programming multiplier up to 3 whose longest pulse
  // (after all retries, with room for the bus cycles) the part takes.
  const int64_t period = timer_period_ns(d.typical_pulse_code);
  // With a 100000 ns period, mul 3 needs 25 * 3 * 0.11 ms = 8.25 ms; 0 remains when even mul 1 is
  // too long.
  c.mul = 3;
  while (c.mul > 0 && c.retry * c.mul * period * 11 / 10 > d.pulse_max_ns) --c.mul;
  return c;
}

const PartDatasheet& sheet_of(std::string_view category) {
  for (const RomCategory& row : kCategoryTable) {
    if (category == row.name) return part_datasheet(row.sheet);
  }
  // ADD_FAILURE lets the test go on, so a row must still be returned.
  ADD_FAILURE() << "no category " << category;
  return part_datasheet(DatasheetRow::none);
}

std::string broken_rules(const SimCounters& c) {
  std::string text;
  for (int i = 0; i < kSimRuleCount; ++i) {
    const auto r = static_cast<SimRule>(i);
    if (c.count(r) != 0)
      text += std::string(sim_rule_info(r).key) + "=" + std::to_string(c.count(r)) + " ";
  }
  return text;
}

}  // namespace rw::test

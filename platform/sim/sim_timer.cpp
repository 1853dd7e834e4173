/*
 * Gives a timer code's length in ns from a table with one entry for each code without its start
 * bit.
 */
#include "platform/sim/sim_timer.h"

#include <array>

#include "core/board/board_timer.h"

namespace rw {

namespace {

struct PeriodTable {
  PeriodTable() {
    for (int code = 0; code < 128; ++code) {
      const auto c = static_cast<uint8_t>(code << 1);
      int64_t ns = timer_period_ns(c);
      if (ns < 0) {
        // Code 30h has decade 3: 10'000 ns times ten, three times, gives 10'000'000 ns.
        ns = 10'000;  // 10 units of 1 us
        for (int d = (c >> 4) & 7; d > 0; --d) ns *= 10;
      }
      period[static_cast<std::size_t>(code)] = ns;
    }
  }
  std::array<int64_t, 128> period{};
};

}  // namespace

int64_t sim_period_ns(uint8_t code) {
  static const PeriodTable table;  // constant after its first use
  return table.period[static_cast<std::size_t>(code >> 1)];
}

}  // namespace rw

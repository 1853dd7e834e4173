/*
 * Gives each timer code a period, substituting one where timer_period_ns returns a negative value.
 */
#include "platform/sim_timer.h"

#include "core/board/board_timer.h"

namespace rw {

int64_t sim_period_ns(uint8_t code) {
  const int64_t nominal = timer_period_ns(code);
  if (nominal >= 0) return nominal;
  int64_t unit_ns = 1000;
  // Code 23h has decade 2: 1000 * 100 * 10 = 1,000,000 ns.
  for (int d = (code >> 4) & 7; d > 0; --d) unit_ns *= 10;
  return 10 * unit_ns;
}

}  // namespace rw

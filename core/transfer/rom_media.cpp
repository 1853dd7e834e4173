// Placeholders until the device media are written: the reader delivers
// nothing and the writers take their units without touching the board.
#include "core/transfer/rom_media.h"

#include "core/transfer/transfer_state.h"

namespace rw {

int16_t rom_rd(Context& cx) {
  TransferState& ts = run_state(cx);
  ts.end_of_data = true;
  return 21;
}

namespace {

int16_t discard(Context& cx, int16_t n) {
  TransferState& ts = run_state(cx);
  for (int16_t i = 0; i < n; ++i) ts.take();
  return 0;
}

}  // namespace

int16_t rom_wt(Context& cx, int16_t n) { return discard(cx, n); }
int16_t rom_page_wt(Context& cx, int16_t n) { return discard(cx, n); }
int16_t rom_vf(Context& cx, int16_t n) { return discard(cx, n); }

}  // namespace rw

/*
 * Checks a serial number at two points, against the part's last address before a run and against
 * the bytes placed after one, and switches it on for a scope through cx.media.
 */
#include "core/job/operations/op_serial.h"

#include <string>

#include "core/base/state/context.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/strf.h"
#include "core/job/input_error.h"
#include "core/transfer/serial_overlay.h"

namespace rw {

bool serial_refused(Context& cx) {
  if (!cx.media.serial.given) return false;
  const std::string why = serial_refusal(cx.media.serial, cx.job.Maxad1b_wt);
  if (why.empty()) return false;
  refuse_parameter(cx, why);
  return true;
}

bool serial_outside_window(Context& cx) {
  const SerialNumber& serial = cx.media.serial;
  if (!serial.given || serial_all_placed(cx)) return false;
  // The range shown is inclusive: 4 bytes at 10h end at 13h.
  refuse_parameter(
      cx, strf("--serial: bytes %s-%s lie outside the window of the image",
               lx(serial.address).c_str(), lx(serial.address + serial_length(serial) - 1).c_str()));
  return true;
}

SerialScope::SerialScope(Context& cx) : cx_(cx) { cx_.media.serial_on = cx_.media.serial.given; }

// Clears the flag instead of restoring an earlier value, so an inner scope would end the outer
// one's effect.
SerialScope::~SerialScope() { cx_.media.serial_on = false; }

}  // namespace rw

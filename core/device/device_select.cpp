#include "core/device/device_select.h"

#include <string>

#include "core/base/services/console.h"
#include "core/base/services/front_end.h"
#include "core/base/services/message.h"
#include "core/base/state/context.h"
#include "core/base/text/strf.h"
#include "core/board/class_traits.h"
#include "core/device/category_table.h"
#include "core/device/device_messages.h"
#include "core/device/pulse_width.h"
#include "core/device/voltage_lookup.h"

namespace rw {

namespace {

std::string trimmed(const std::string& name) {
  const auto end = name.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

// An undefined voltage: the alert line (not in line mode), the printed line,
// and a wait for one key whose value is ignored.
void report_undefined(Context& cx, std::string_view alert, std::string_view printed) {
  post(cx, {alert, ""}, Tone::alert);
  cx.console->write(printed);
  (void)cx.console->read_line();
}

}  // namespace

int device_select(Context& cx) {
  DeviceState& dev = cx.device;
  const RomDef& def = dev.current;

  const RomCategory* row = category_row(def.ctg);
  if (row == nullptr) {
    post(cx,
         strf("Rom type %s: category %d is not defined (00-%02d)", trimmed(def.name).c_str(),
              def.ctg, kCategoryCount - 1),
         Tone::alert);
    dev.selected = false;
    return -1;
  }
  if (!pulse_width_valid(def.tpals, def.kpals)) {
    post(cx,
         strf("Rom type %s: pulse width %d %d is not defined", trimmed(def.name).c_str(), def.tpals,
              def.kpals),
         Tone::alert);
    dev.selected = false;
    return -1;
  }

  DeviceSetup& setup = dev.setup;
  setup = *row;
  setup.retry = def.retry;
  setup.mul = def.mul;

  setup.vcc_code = vcc_code_of(dev.voltages, def.vcc);
  if (setup.vcc_code < 0)
    report_undefined(cx, "Vcc voltage undefined ", "VCC voltage undefined \n");

  setup.vpp_code = vpp_code_of(dev.voltages, def.vpp);
  setup.vpp_code2 = vpp_code2_of(dev.voltages, def.vpp);
  if (setup.vpp_code < 0)
    report_undefined(cx, "Vpp voltage undefined ", "Vpp voltage undefined \n");

  setup.pulse_code = pulse_code_of(def.tpals, def.kpals);

  dev.read_vcc_code = vcc_code_of(dev.voltages, kReadVccName);
  if (dev.read_vcc_code < 0) {
    report_undefined(cx, "Vcc voltage undefined ", "VCC(read) voltage undefined \n");
  }

  dev.selected = true;
  return 0;
}

int algorithm_select(Context& cx, int status) {
  if (status < 0 || !cx.device.selected) {
    post(cx, {"This rom type is not exist \n", LineEnd::none}, Tone::alert);
    cx.fe->fe_show();
    cx.job.job_error = -1;
    return -1;
  }
  const ProgClass c = cx.device.setup.alg;
  if (!class_defined(c)) {
    post(cx, "System error (param pals sel)", Tone::alert);
    return -1;
  }
  // A class without a routine of its own (the 28F flash rows) keeps the one
  // selected before: the board has no flash command sequence, and this is
  // how the board's selection has always worked, so a 28F part chosen after
  // an EPROM is pulsed with that EPROM class's sequence, at the 28F row's own
  // voltages and pulse width (which within_ranges holds to the flash data
  // sheet). With none installed before there is nothing to run, and
  // device_writable refuses (Cause::no_method).
  if (class_traits(c).routine != nullptr) cx.board.algorithm = class_traits(c).routine;
  return 0;
}

}  // namespace rw

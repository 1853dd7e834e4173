// Erase check (E) and Erase rom (RE): the two operations on erased parts.
#include <string>

#include "core/base/services/message.h"
#include "core/base/services/stopwatch.h"
#include "core/base/state/context.h"
#include "core/base/state/exit_status.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/strf.h"
#include "core/board/class_traits.h"
#include "core/board/erase.h"
#include "core/board/port_protocol.h"
#include "core/board/power_sequence.h"
#include "core/device/category_table.h"
#include "core/job/operations/op_steps.h"
#include "core/job/operations/operations.h"
#include "core/job/questions.h"

namespace rw {

int cmd_erase_check(Context& cx) {
  FrontEnd& fe = *cx.fe;
  JobParams& j = cx.job;
  post(cx, {"Erase check ", LineEnd::newline}, Tone::normal);
  ask(cx, Question::device);
  fe.fe_show();
  j.maxad1b = maxad1b_of(cx.device.setup);
  ask(cx, Question::top);
  ask(cx, Question::total);
  const int32_t end = clip_window(cx, WindowSource::part);

  if (j.job_error == -1) {
    post(cx, "Exit", Tone::alert);
    close_job(cx);
    return -1;
  }
  if (!op_confirm(cx, {"Erase check ok? {enter}", "Erase check start ok? Yes:{ENTER}/No:{N}"}))
    return 0;
  // Powers up for reading, reports, shows the time and powers down itself.
  const int result = erase_scan(cx, j.top_adrs, end);
  // A byte that is not erased: the part is not blank, which is no success.
  if (j.err_count > 0) {
    record_failure(
        cx, Cause::not_erased,
        strf("%d%s bytes not erased, the first at address %s", j.err_count,
             j.err_count >= 10 ? " or more" : "", lx(cx.media.report.not_blank_first).c_str()),
        cx.media.report.not_blank_first);
  }
  note_interrupt(cx);
  return result;
}

int cmd_erase_rom(Context& cx) {
  FrontEnd& fe = *cx.fe;
  post(cx, "Erase rom command", Tone::normal);
  ask(cx, Question::device);
  fe.fe_show();

  if (cx.job.job_error == -1) return op_exit(cx);
  if (!op_confirm(cx, {"Erase rom command ok? {enter}", "Erase rom start ok? Yes:{ENTER}/No:{N}"}))
    return 0;

  time_start(cx);
  if (power_up_write(cx) != 0) {
    board_off(cx);
    return -1;
  }
  if (class_traits(cx.device.setup.alg).chip_erase) {
    if (chip_erase(cx) != 0)  // ends with the board off
      record_failure(cx, Cause::erase_failed, "the erase failed");
  } else {
    board_off(cx);
    // Nothing was erased, which is no success: say why.
    const std::string why = erase_rom_refusal(cx.device.setup.alg);
    cx.fe->fe_note(why, Tone::alert);
    record_failure(cx, Cause::erase_failed, why);
  }
  time_show(cx);
  return 0;
}

std::string erase_rom_refusal(ProgClass c) {
  const ClassTraits& t = class_traits(c);
  // The classes with a pulse routine that only clears bits: UV-EPROMs and
  // their OTP versions in a plastic package without a window.
  if (t.clears_bits_only && t.routine != nullptr) {
    return "Nothing was erased: this part is erased outside the programmer, a UV-EPROM "
           "under ultraviolet light; an OTP part cannot be erased at all";
  }
  return "Nothing was erased: the programmer has no erase method for this part (it erases "
         "the AT28C256 and AT29C256 EEPROMs only)";
}

}  // namespace rw

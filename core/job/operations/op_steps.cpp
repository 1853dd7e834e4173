#include "core/job/operations/op_steps.h"

#include "core/base/services/board_port.h"
#include "core/base/services/interrupt.h"
#include "core/base/services/message.h"
#include "core/base/state/context.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/strf.h"
#include "core/board/class_traits.h"
#include "core/job/input_error.h"
#include "core/transfer/media/text_record.h"
#include "core/transfer/transfer.h"

namespace rw {

bool op_confirm(Context& cx, const Message& text) {
  return cx.fe->fe_confirm(message_text(cx, {text.full, text.line, LineEnd::none}));
}

int op_exit(Context& cx) {
  post(cx, {"Exit", "Exit error input"}, Tone::alert);
  return -1;
}

bool device_writable(Context& cx) {
  const ProgClass c = cx.device.setup.alg;
  if (class_traits(c).page_write) return true;
  // A flash row keeps the routine of the device chosen before it.
  if (class_defined(c) && cx.board.algorithm != nullptr) return true;
  post(cx, {"No programming method for this device on this board ", LineEnd::newline}, Tone::alert);
  return false;
}

void check_alignment(Context& cx) {
  const JobParams& j = cx.job;
  if (j.job_error == -1 || (j.elmnt_rd >= 1 && j.elmnt_wt >= 1)) return;
  input_error(cx, "Alignmnt input error");
}

int run_transfer(Context& cx, const Message& stopped) {
  int result = transfer(cx);
  // A file writer that failed ended the run through its final call.
  const MediaFile& out = cx.media.write_file;
  if (result == 0 && out.is_open() && out.failed()) result = -1;
  if (result != 0) {
    note_failure(cx);
    post(cx, stopped, Tone::alert);
  }
  cx.fe->fe_note(transfer_summary(cx), Tone::normal);
  note_interrupt(cx);
  return result;
}

std::string transfer_summary(const Context& cx) {
  const TransferReport& rep = cx.media.report;
  const JobParams& j = cx.job;
  std::string text = strf("Summary: %lld bytes", static_cast<long long>(rep.data_bytes));
  if (rep.data_bytes > 0) {
    text += strf(" to sink addresses %s-%s", lx(rep.sink_low).c_str(), lx(rep.sink_high).c_str());
  }
  const int64_t end = int64_t{j.top_adrs} + j.total_ad_n - 1;
  text += strf(", window %s-%s, sum-16 %04x, CRC-32 %08lx", lx(j.top_adrs).c_str(),
               lx(static_cast<int32_t>(end)).c_str(), static_cast<unsigned>(rep.sums.sum16()),
               static_cast<unsigned long>(rep.sums.crc32()));
  if (rep.not_pulsed > 0) {
    text += strf(", no pulse for %lld bytes already FFh", static_cast<long long>(rep.not_pulsed));
  }
  // What the run would take on the real board.
  if (rep.board_start_ns >= 0 && cx.port != nullptr &&
      cx.port->device_time_ns() > rep.board_start_ns) {  // a run that used the board
    text += strf(", device time %.3f s",
                 static_cast<double>(cx.port->device_time_ns() - rep.board_start_ns) / 1e9);
  }
  return text;
}

bool note_interrupt(Context& cx) {
  if (!interrupted(cx)) return false;
  note_failure(cx);
  if (!cx.media.interrupt_noted) cx.fe->fe_note("Interrupted", Tone::alert);
  cx.media.interrupt_noted = true;
  return true;
}

}  // namespace rw

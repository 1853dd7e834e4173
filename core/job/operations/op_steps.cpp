#include "core/job/operations/op_steps.h"

#include "core/base/services/board_port.h"
#include "core/base/services/interrupt.h"
#include "core/base/services/job_observer.h"
#include "core/base/services/message.h"
#include "core/base/state/context.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/strf.h"
#include "core/board/class_traits.h"
#include "core/job/input_error.h"
#include "core/transfer/media/formats/verify_dump.h"
#include "core/transfer/media/media_binding.h"
#include "core/transfer/media/text_record.h"
#include "core/transfer/transfer.h"

namespace rw {
namespace {

constexpr std::size_t kWindowLine = 40;  // cells of a message window line

}  // namespace

bool op_confirm(Context& cx, const Message& text) {
  const bool yes = cx.fe->fe_confirm(message_text(cx, {text.full, text.line, LineEnd::none}));
  if (!yes) cx.outcome.cancelled = true;
  return yes;
}

int op_exit(Context& cx) {
  post(cx, {"Exit", "Exit error input"}, Tone::alert);
  cx.job.job_error = -1;  // the command loop records the refusal with its words
  return -1;
}

bool device_writable(Context& cx) {
  const ProgClass c = cx.device.setup.alg;
  if (class_traits(c).page_write) return true;
  // A flash row keeps the routine of the device chosen before it.
  if (class_defined(c) && cx.board.algorithm != nullptr) return true;
  post(cx, {"No programming method for this device on this board ", LineEnd::newline}, Tone::alert);
  record_failure(cx, Cause::no_method, "no programming method for this device on this board");
  return false;
}

void check_alignment(Context& cx) {
  const JobParams& j = cx.job;
  if (j.job_error == -1 || (j.elmnt_rd >= 1 && j.elmnt_wt >= 1)) return;
  input_error(cx, "Alignmnt input error");
}

int run_transfer(Context& cx, const char* pass, const Message& stopped) {
  // The dump is printed behind the screen, which covers it at once.
  if (cx.rules().message_window && cx.media.writer == hexdump_wt)
    cx.fe->fe_note("The hex dump goes to standard output: it is shown on the shell after Quit",
                   Tone::normal);
  cx.media.pass = pass;
  int result = transfer(cx);
  cx.media.pass = "transfer";
  // A file writer that failed ended the run through its final call.
  MediaFile& out = cx.media.write_file;
  if (result == 0 && out.is_open() && out.failed()) result = -1;
  // Only a run with nothing failed gives its file the write file's name; any
  // failure it counted keeps the old file whole and what was written aside.
  if (cx.outcome.failed()) {
    out.mark_stopped();
  } else {
    out.mark_complete();
  }
  if (result != 0)
    cx.fe->fe_note(std::string(cx.rules().line_mode ? stopped.line : stopped.full), Tone::alert);
  cx.fe->fe_note(transfer_summary(cx), Tone::normal);
  // The message window's line is short: what a verify read back gets a
  // line of its own there.
  const PassOutcome& p = cx.outcome.passes.back();
  if (cx.rules().message_window && p.part_read) {
    cx.fe->fe_note(strf("part read: sum-16 %04x, CRC-32 %08lx",
                        static_cast<unsigned>(p.part_read->sums.sum16()),
                        static_cast<unsigned long>(p.part_read->sums.crc32())),
                   Tone::normal);
  }
  note_interrupt(cx);
  return result == 0 && !cx.outcome.failed() ? 0 : -1;
}

std::string window_text(const JobParams& j) {
  if (j.total_ad_n <= 0) return "empty window";
  const int64_t end = int64_t{j.top_adrs} + j.total_ad_n;  // exclusive
  // A window cut only by the end of the address space (a binary, S-record
  // or Intel hex 32 source with "everything") has no end of its own.
  if (end >= kTotalAll) return "window everything from " + lx(j.top_adrs);
  return "window " + lx(j.top_adrs) + "-" + lx(static_cast<int32_t>(end - 1));
}

namespace {

// The summary as one line of the message window: the line must not push
// the operation's own lines out of the window. The byte count and the two
// sums, then fewer words where a long count leaves no room.
std::string window_summary(const Figures& f) {
  const long long n = f.bytes;
  const unsigned sum16 = f.sums.sum16();
  const auto crc = static_cast<unsigned long>(f.sums.crc32());
  std::string text = strf("%lld bytes, sum-16 %04x, CRC-32 %08lx", n, sum16, crc);
  if (text.size() <= kWindowLine) return text;
  text = strf("%lld bytes sum-16 %04x CRC-32 %08lx", n, sum16, crc);
  if (text.size() <= kWindowLine) return text;
  return strf("%lld bytes CRC-32 %08lx", n, crc);
}

}  // namespace

std::string transfer_summary(const Context& cx) {
  static const PassOutcome kNone;
  const PassOutcome& p = cx.outcome.passes.empty() ? kNone : cx.outcome.passes.back();
  const Figures& f = p.sink;
  const JobParams& j = cx.job;
  if (cx.rules().message_window) return window_summary(f);
  std::string text = strf("Summary: %lld bytes", static_cast<long long>(f.bytes));
  if (f.bytes > 0) {
    text += strf(" to sink addresses %s-%s", lx(f.low).c_str(), lx(f.high).c_str());
  }
  text += ", " + window_text(j);
  text += strf(", sum-16 %04x, CRC-32 %08lx", static_cast<unsigned>(f.sums.sum16()),
               static_cast<unsigned long>(f.sums.crc32()));
  if (p.part_read) {
    text += strf("; read from the part: sum-16 %04x, CRC-32 %08lx",
                 static_cast<unsigned>(p.part_read->sums.sum16()),
                 static_cast<unsigned long>(p.part_read->sums.crc32()));
  }
  if (p.not_pulsed > 0) {
    text += strf(", no pulse for %lld bytes already FFh", static_cast<long long>(p.not_pulsed));
  }
  // What the run would take on the real board.
  if (p.board_start_ns >= 0 && cx.port != nullptr &&
      cx.port->device_time_ns() > p.board_start_ns) {  // a run that used the board
    text += strf(", device time %.3f s",
                 static_cast<double>(cx.port->device_time_ns() - p.board_start_ns) / 1e9);
  }
  return text;
}

SinkRulesScope::SinkRulesScope(Context& cx, SinkRules rules) : cx_(cx) {
  cx_.media.sink_rules = rules;
}

SinkRulesScope::~SinkRulesScope() { cx_.media.sink_rules = SinkRules{}; }

WriteMediumRebind::~WriteMediumRebind() {
  if (!skip_) bind_write_medium(cx_, cx_.job.write_fmt);
}

bool note_interrupt(Context& cx) {
  if (!interrupted(cx)) return false;
  record_failure(cx, Cause::interrupted, "interrupted");
  if (!cx.media.interrupt_noted) cx.fe->fe_note("Interrupted", Tone::alert);
  cx.media.interrupt_noted = true;
  return true;
}

}  // namespace rw

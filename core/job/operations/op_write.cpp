// Write (W): program the device from the read medium, then read the source a
// second time and compare the whole device against it ("All address verify").
//
// Before the board is powered the whole source is read once through the
// engine, with the job's window and alignment, into a sink that keeps
// nothing: a broken record, a missing end record or data that the part
// cannot hold stops the Write with nothing programmed. A part whose cells
// only go from 1 to 0 is then read and compared with the image: where the
// image needs a 1 that the part holds as 0, no pulse could give it, and the
// Write stops before the first pulse.
#include "core/base/services/interrupt.h"
#include "core/base/services/job_observer.h"
#include "core/base/services/message.h"
#include "core/base/services/stopwatch.h"
#include "core/base/state/context.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/strf.h"
#include "core/board/class_traits.h"
#include "core/board/power_sequence.h"
#include "core/device/category_table.h"
#include "core/job/operations/op_diagnosis.h"
#include "core/job/operations/op_serial.h"
#include "core/job/operations/op_steps.h"
#include "core/job/operations/operations.h"
#include "core/job/questions.h"
#include "core/transfer/job_files.h"
#include "core/transfer/media/formats/rom_media.h"
#include "core/transfer/media/media_codes.h"
#include "core/transfer/media/text_record.h"
#include "core/transfer/transfer.h"
#include "core/transfer/transfer_state.h"

namespace rw {

namespace {

constexpr const char* kWriteStopped = "Write stopped";

// Results of a pass.
constexpr int kPassRan = 0;
constexpr int kPassFailed = -1;     // the check found the source or the part wanting
constexpr int kPassNotOpened = -2;  // the read file did not open (reported)
constexpr int kPassNoBoard = -3;    // the board refused to power up (reported)

// One pass over the source into `sink`.
int run_pass(Context& cx, bool programming, MediaWriter sink, const Message& stopped) {
  if (open_read_file(cx) != 0) return kPassNotOpened;
  cx.media.writer = sink;
  time_start(cx);
  if ((programming ? power_up_write(cx) : power_up_read(cx)) != 0) {
    close_job(cx);
    return kPassNoBoard;
  }
  run_transfer(cx, programming ? "program" : "verify", stopped);
  time_show(cx);
  close_job(cx);
  return kPassRan;
}

// The writer of the pass before programming: takes every unit, keeps none.
// It notes the image for the diagnosis of what the later passes find.
int16_t null_wt(Context& cx, int16_t n) {
  TransferState& ts = run_state(cx);
  for (int16_t i = 0; i < n; ++i) {
    const int16_t u = ts.peek_sink(0);
    if (u >= 0) cx.media.compare.note_wanted(ts.wt_adrs, static_cast<uint8_t>(u));
    ts.take();
  }
  return 0;
}

// A check pass: the engine's messages of a run stay unposted.
int dry_transfer(Context& cx, const char* pass, MediaWriter sink) {
  cx.media.writer = sink;
  cx.media.dry_run = true;
  cx.media.pass = pass;
  const int result = transfer(cx);
  cx.media.pass = "transfer";
  cx.media.dry_run = false;
  return result;
}

}  // namespace

int write_source_check(Context& cx) {
  if (read_medium(cx, cx.job.read_fmt) == Medium::rom) return kPassRan;
  if (open_read_file(cx) != 0) return kPassNotOpened;
  const int result = dry_transfer(cx, "source check", null_wt);
  close_job_files(cx);
  return result == 0 && !cx.media.report.failed ? kPassRan : kPassFailed;
}

namespace {

// UV-EPROMs, OTP parts and the flash rows: programming only clears bits.
// The EEPROM classes rewrite whole bytes.
bool clears_bits_only(const Context& cx) {
  return class_traits(cx.device.setup.alg).clears_bits_only;
}

// What the check read of the part serves this Write only: forgotten when the
// Write ends, however it ends.
struct BlankMapScope {
  explicit BlankMapScope(Context& c) : cx(c) { cx.media.blank.clear(); }
  ~BlankMapScope() { cx.media.blank.clear(); }
  BlankMapScope(const BlankMapScope&) = delete;
  BlankMapScope& operator=(const BlankMapScope&) = delete;
  Context& cx;
};

// The part against the image: 0 when every byte can be programmed. Notes
// which bytes the part holds blank (cx.media.blank).
int part_checked(Context& cx) {
  if (open_read_file(cx) != 0) return kPassNotOpened;
  // A part the programming would harm is not read either.
  if (!within_ranges(cx, true) || power_up_read(cx) != 0) {
    close_job(cx);
    return kPassNoBoard;
  }
  const int result = dry_transfer(cx, "part check", rom_blank_ck);
  close_job(cx);
  const TransferReport& rep = cx.media.report;
  if (result != 0) return kPassFailed;  // the board stopped answering, or an interrupt
  if (rep.not_blank == 0) return kPassRan;
  record_failure(cx, Cause::not_blank,
                 strf("the part is not blank: %lld bytes of the image need a bit that the part "
                      "holds at 0, the first at address %s",
                      static_cast<long long>(rep.not_blank), lx(rep.not_blank_first).c_str()),
                 rep.not_blank_first);
  cx.fe->fe_note(strf("The part is not blank: %lld bytes of the image need a bit that the part "
                      "already holds at 0, the first at address %s. Erase the part first.",
                      static_cast<long long>(rep.not_blank), lx(rep.not_blank_first).c_str()),
                 Tone::alert);
  return kPassFailed;
}

// The data units the check pass found for the part, which the programming
// and the verify pass will move (their progress is a share of them); kept
// in cx.media while the guard lives.
class ExpectedUnits {
 public:
  ExpectedUnits(Context& cx, bool counted) : cx_(cx) {
    cx_.media.expected_units = counted ? cx_.media.report.data_bytes : -1;
  }
  ~ExpectedUnits() { cx_.media.expected_units = -1; }
  ExpectedUnits(const ExpectedUnits&) = delete;
  ExpectedUnits& operator=(const ExpectedUnits&) = delete;

 private:
  Context& cx_;
};

// The Write ends before programming: says so, nothing was programmed.
int write_refused(Context& cx, int check, WriteMediumRebind& rebind) {
  if (check == kPassFailed) {
    cx.fe->fe_note(kWriteStopped, Tone::alert);
    cx.fe->fe_note("Nothing was programmed", Tone::alert);
    note_interrupt(cx);
  }
  if (check == kPassNotOpened) rebind.skip();
  return -1;
}

}  // namespace

namespace {

int write_job(Context& cx) {
  JobParams& j = cx.job;
  WriteMediumRebind rebind(cx);
  post(cx, "Write command", Tone::normal);
  if (cx.rules().write_asks_device_first) {
    ask(cx, Question::device);
    ask(cx, Question::read_medium);
  } else {
    ask(cx, Question::read_medium);
    ask(cx, Question::device);
    cx.fe->fe_show();
  }
  ask(cx, Question::alignment);
  ask(cx, Question::top);
  ask(cx, Question::total);
  j.Maxad1b_wt = maxad1b_of(cx.device.setup);
  clip_window(cx);
  ask(cx, Question::offset);
  check_alignment(cx);

  if (j.job_error == -1 || serial_refused(cx)) return op_exit(cx);
  if (!op_confirm(cx, {"Write command ok? {enter}", "Write start ok? Yes:{ENTER}/No:{N}"}))
    return 0;
  const bool page = class_traits(cx.device.setup.alg).page_write;
  if (!device_writable(cx)) return -1;
  const BlankMapScope blank_map(cx);
  const SinkRulesScope rules(cx, kPartRules);
  const SerialScope serial(cx);
  int check = write_source_check(cx);
  if (check == kPassRan && read_medium(cx, j.read_fmt) != Medium::rom && serial_outside_window(cx))
    return -1;
  // A Rom source is not read before (write_source_check).
  const ExpectedUnits expected(cx, read_medium(cx, j.read_fmt) != Medium::rom);
  if (check == kPassRan && clears_bits_only(cx)) check = part_checked(cx);
  if (check != kPassRan) return write_refused(cx, check, rebind);

  const int written = run_pass(cx, true, page ? rom_page_wt : rom_wt, kWriteStopped);
  if (written == kPassNotOpened) rebind.skip();
  if (written != kPassRan) return -1;
  if (note_interrupt(cx)) return -1;

  // The device's last byte stays the sink limit for the verify pass.
  post(cx, "All address verify", Tone::normal);
  // A failed address of the programming pass stays a failure of the Write
  // (its outcome keeps it), whatever the verify pass finds.
  const int verified = run_pass(cx, false, rom_vf, "Verify stopped");
  if (verified == kPassNotOpened) rebind.skip();
  return verified == kPassRan ? 0 : -1;
}

}  // namespace

int cmd_write(Context& cx) {
  CompareDiagnosis diagnosis(cx);
  const int result = write_job(cx);
  diagnosis.finish(true);
  return result;
}

}  // namespace rw

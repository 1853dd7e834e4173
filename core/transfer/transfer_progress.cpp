/*
 * Decides once, from the installed reader and writer, whether a run gets a progress line, then
 * works each line out from the engine's run state and the clock. The update calls lead to draw,
 * which drops those that come too soon and passes the rest to the front end.
 */
#include "core/transfer/transfer_progress.h"

#include "core/base/services/clock.h"
#include "core/base/services/front_end.h"
#include "core/base/state/context.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/strf.h"
#include "core/transfer/media/formats/rom_media.h"
#include "core/transfer/media/formats/verify_dump.h"
#include "core/transfer/media/text_record.h"
#include "core/transfer/transfer_state.h"

namespace rw {

namespace {

constexpr int32_t kHourHundredths = 360000;
constexpr int32_t kRedraw = 50;  // hundredths between two drawings

}  // namespace

TransferProgress::TransferProgress(Context& cx) : cx_(cx) {
  const MediaState& m = cx.media;
  device_reader_ = m.reader == rom_rd;
  const bool device_writer = m.writer == rom_wt || m.writer == rom_page_wt || m.writer == rom_vf;
  // The null test guards every later clock read, since now is reached only while active_ is set.
  active_ = (device_reader_ || device_writer) && cx.clock != nullptr && cx.fe->fe_progress_wanted();
  if (active_) start_ = now();
}

TransferProgress::~TransferProgress() {
  if (shown_) cx_.fe->fe_progress("");
}

void TransferProgress::share_done(int64_t& done, int64_t& total) const {
  const MediaState& m = cx_.media;
  if (m.expected_units > 0) {
    // Counted before the run: the share of the data units moved so far.
    done = m.report.data_bytes;
    total = m.expected_units;
    return;
  }
  // Else the share of the window's source addresses passed.
  const TransferState& ts = run_state(cx_);
  // The address just past the last queued unit; gaps passed over count as done here, so they raise
  // the rate too.
  done = int64_t{ts.q_base} + ts.q_count;
  // At least 1, because draw divides by it.
  total = cx_.job.total_ad_n > 0 ? cx_.job.total_ad_n : 1;
}

int32_t TransferProgress::now() const {
  const ClockReading r = cx_.clock->now();
  return (static_cast<int32_t>(r.minutes) * 60 + r.seconds) * 100 + r.hundredths;
}

void TransferProgress::draw() {
  rounds_ = 0;
  int32_t elapsed = now() - start_;
  // The clock reading restarts each hour: start 359000 and now 500 give -358500, corrected to
  // 1500, or 15 s.
  if (elapsed < 0) elapsed += kHourHundredths;
  if (elapsed - last_draw_ < kRedraw) return;
  last_draw_ = elapsed;
  const TransferState& ts = run_state(cx_);
  int64_t done = 0;
  int64_t total = 1;
  share_done(done, total);
  int percent = static_cast<int>(done * 100 / total);
  if (percent > 100) percent = 100;
  if (percent < 0) percent = 0;
  // The reader's position wins when both ends are the device.
  const int32_t address = device_reader_ ? ts.read_pos : ts.wt_adrs;
  const double seconds = elapsed / 100.0;
  const double rate = seconds > 0 ? static_cast<double>(done) / 1024.0 / seconds : 0.0;
  // An elapsed 7550 shows as 1:15.
  cx_.fe->fe_progress(strf("address %s  %3d%%  %d:%02d  %.1f KiB/s", lx(address).c_str(), percent,
                           static_cast<int>(elapsed / 6000), static_cast<int>(elapsed / 100 % 60),
                           rate));
  shown_ = true;
}

}  // namespace rw

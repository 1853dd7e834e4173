// The window check and the end of a job, shared by all sequences.
#include <algorithm>
#include <string>

#include "core/base/services/message.h"
#include "core/base/state/context.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/strf.h"
#include "core/board/port_protocol.h"
#include "core/job/operations/op_steps.h"
#include "core/job/operations/operations.h"
#include "core/transfer/job_files.h"
#include "core/transfer/media/media_codes.h"

namespace rw {

namespace {

const char* source_words(const Context& cx, WindowSource source) {
  if (source == WindowSource::read_medium) {
    const Medium m = read_medium(cx, cx.job.read_fmt);
    if (m == Medium::rom) source = WindowSource::part;
    if (m == Medium::memory) source = WindowSource::buffer;
  }
  switch (source) {
    case WindowSource::part:
      return "the part";
    case WindowSource::buffer:
      return "the buffer";
    case WindowSource::read_medium:
      break;
  }
  return "the source";
}

// A count the operator gave runs past the end of the source: refused where
// the front end refuses it (batch mode, the window from long options),
// otherwise cut there with a note. False when refused.
bool window_past_end(Context& cx, WindowSource source, int64_t asked, int64_t room) {
  const JobParams& j = cx.job;
  const std::string where = source_words(cx, source);
  const std::string end = lx(j.maxad1b);
  const std::string refusal =
      strf("--count %s from --top %s runs past the end of %s: %s ends at %s",
           lx(static_cast<int32_t>(asked)).c_str(), lx(j.top_adrs).c_str(), where.c_str(),
           where.c_str(), end.c_str());
  if (cx.fe->fe_refuse_window(refusal)) {
    cx.outcome.fail(Cause::refused_parameter, refusal);
    return false;
  }
  const std::string note =
      strf("The window runs past the end of %s (%s): cut to %s-%s, %lld bytes of the %lld asked",
           where.c_str(), end.c_str(), lx(j.top_adrs).c_str(), end.c_str(),
           static_cast<long long>(room), static_cast<long long>(asked));
  cx.fe->fe_note(note, Tone::normal);
  cx.outcome.note(note);
  return true;
}

}  // namespace

int32_t clip_window(Context& cx, WindowSource source) {
  JobParams& j = cx.job;
  if (j.job_error == -1) return -1;
  // A window that starts before the medium cannot be read either.
  if (j.maxad1b < j.top_adrs || j.top_adrs < 0) {
    post(cx, "Top address over", Tone::normal);
    j.job_error = -1;
    return -1;
  }
  // 64-bit sums: -Y takes any 32-bit count, and top + total must not wrap.
  const int64_t asked = std::max<int32_t>(j.total_ad_n, 0);
  int64_t total = asked;
  const int64_t r = total & j.elmnt_rd_msk;
  if (r != 0) total = total - r + j.elmnt_rd;
  const int64_t room = static_cast<int64_t>(j.maxad1b) + 1 - j.top_adrs;
  cx.media.asked_total = total;  // what the cut below may take away unasked
  // "Everything" reaches the end of the source by asking; a count given
  // runs past it. (The rounding to whole elements alone cuts no data asked.)
  if (asked < kTotalAll && asked > room && !window_past_end(cx, source, asked, room)) return -1;
  if (total > room) total = room;
  j.total_ad_n = static_cast<int32_t>(total);
  return j.top_adrs + j.total_ad_n;
}

void close_job(Context& cx) {
  close_job_files(cx);
  board_off(cx);
}

}  // namespace rw

/*
 * Programs one device address by running the installed pulse routine with one-period pulses until
 * the read-back matches or the retry limit is reached. When mul is nonzero, one longer pulse
 * follows, scaled by the number of tries. A location that failed its retries is noted in the
 * compare record, reported in alert lines and answered with -1.
 */
#include "core/board/rom_write.h"

#include "core/base/services/front_end.h"
#include "core/base/services/message.h"
#include "core/base/state/context.h"
#include "core/base/text/strf.h"
#include "core/board/port_protocol.h"

namespace rw {

namespace {

void alert(Context& cx, const std::string& text) {
  post(cx, {text, LineEnd::newline}, Tone::alert);
}

}  // namespace

int rom_write1(Context& cx) {
  JobParams& job = cx.job;
  const PulseAlgorithm algorithm = cx.board.algorithm;
  if (algorithm == nullptr) {
    // A class 5 row made current before any other leaves the slot empty.
    alert(cx, "No programming method for this device on this board ");
    return -1;
  }
  // The signed originals outlive the FFh substitution below: a negative one later means that byte
  // is neither compared nor noted.
  const int16_t r0 = job.d0;
  const int16_t r1 = job.d1;
  if (job.d0 < 0) job.d0 = 0xFF;
  if (job.d1 < 0) job.d1 = 0xFF;
  addr_set(cx, job.one_address);
  addr_out(cx);

  const bool word = cx.device.setup.width == 1;
  int16_t b0 = 0;
  int16_t b1 = 0;
  int16_t tries = 0;
  bool failed = false;
  do {
    if (algorithm(cx, b0, b1, 1) != 0) return -1;
    ++tries;
    failed = (r0 >= 0 && b0 != job.d0) || (word && r1 >= 0 && b1 != job.d1);
  } while (failed && tries < cx.device.setup.retry);

  if (cx.device.setup.mul != 0) {
    // With 3 tries and mul 4 this is a single pulse of 12 periods, given even when the retries ran
    // out.
    if (algorithm(cx, b0, b1, static_cast<int16_t>(tries * cx.device.setup.mul)) != 0) return -1;
  }
  if (!failed) return 0;
  // What the part holds where it would not take the image, for the
  // diagnosis of the differences.
  const int32_t at = job.one_address << (word ? 1 : 0);
  if (r0 >= 0) cx.media.compare.note(at, static_cast<uint8_t>(r0), static_cast<uint8_t>(b0));
  if (word && r1 >= 0)
    cx.media.compare.note(at + 1, static_cast<uint8_t>(r1), static_cast<uint8_t>(b1));
  report_not_written(cx, job.one_address, b0, b1, job.d0, job.d1);
  return -1;
}

void report_not_written(Context& cx, int32_t address, int16_t b0, int16_t b1, int16_t d0,
                        int16_t d1) {
  alert(cx, "Can't writed ");
  alert(cx, strf("ad = %lx d0 = %x  d1 = %x ", static_cast<long>(address), b0, b1));
  alert(cx, strf("        dr0 = %x dr1 = %x ", d0, d1));
}

}  // namespace rw

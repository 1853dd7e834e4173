#include "core/job/batch/batch_dry_run.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstring>

#include "core/base/services/console.h"
#include "core/base/services/front_end.h"
#include "core/base/services/message.h"
#include "core/base/state/context.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/strf.h"
#include "core/board/class_traits.h"
#include "core/device/category_table.h"
#include "core/job/input_error.h"
#include "core/job/log/job_record.h"
#include "core/job/operations/op_serial.h"
#include "core/job/operations/op_steps.h"
#include "core/job/operations/operations.h"
#include "core/job/questions.h"
#include "core/transfer/job_files.h"
#include "core/transfer/media/media_binding.h"
#include "core/transfer/media/media_codes.h"
#include "core/transfer/serial_overlay.h"
#include "core/transfer/transfer.h"
#include "core/transfer/transfer_state.h"

namespace rw {
namespace {

// Takes every unit and keeps none; counts the bytes of the part's units that
// are FFh whole (a byte, or both bytes of a 16-bit part's word), as the
// programming pass leaves them unpulsed on a blank part.
int16_t dry_wt(Context& cx, int16_t n) {
  TransferState& ts = run_state(cx);
  const bool words = cx.device.setup.width != 0;
  for (int16_t i = 0; i < n; ++i) {
    const bool low = ts.take() == 0xFF;
    if (!words) {
      if (low) ++cx.media.report.ff_units;
      continue;
    }
    if (++i == n) break;  // half a word: programmed, never skipped
    // The high byte is taken whatever the low one holds.
    const bool high = ts.take() == 0xFF;
    if (low && high) cx.media.report.ff_units += 2;
  }
  return 0;
}

// dry_wt on the bulk path: n bytes (whole blocks) counted as its unit calls
// of a block each count them.
// The units of FFh among the n bytes at p: every FFh byte (words false), or
// both bytes of every FFFFh word at an even offset (words true).
int64_t ff_units_of(const uint8_t* p, int n, bool words) {
  int64_t ff = 0;
  int i = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time: the lanes that match give 1 in each of their
  // bytes, added up by PSADBW.
  const __m128i ones = _mm_set1_epi8(-1);
  const __m128i one = _mm_set1_epi8(1);
  __m128i counts = _mm_setzero_si128();
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i match = words ? _mm_cmpeq_epi16(v, ones) : _mm_cmpeq_epi8(v, ones);
    counts = _mm_add_epi64(counts, _mm_sad_epu8(_mm_and_si128(match, one), _mm_setzero_si128()));
  }
  int64_t halves[2];
  std::memcpy(halves, &counts, sizeof halves);
  ff = halves[0] + halves[1];
#endif
  if (!words) {
    for (; i < n; ++i) ff += p[i] == 0xFF ? 1 : 0;
  } else {
    for (; i + 1 < n; i += 2) ff += p[i] == 0xFF && p[i + 1] == 0xFF ? 2 : 0;
  }
  return ff;
}

int dry_span_wt(Context& cx, const uint8_t* p, int n) {
  TransferState& ts = run_state(cx);
  const int block = ts.block_size;
  const bool words = cx.device.setup.width != 0;
  int64_t ff = 0;
  if (!words || block % 2 == 0) {
    // Whole blocks of even length: the words of each start at even offsets.
    ff = ff_units_of(p, n / block * block, words);
  } else {
    for (int at = 0; at + block <= n; at += block) ff += ff_units_of(p + at, block - 1, true);
  }
  cx.media.report.ff_units += ff;
  ts.wt_adrs += n;
  return n;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The dry run's lines are the data of its standard output (kept by --quiet).
void print(Context& cx, const std::string& line) { cx.console->write_data(line + "\n"); }

}  // namespace

std::string lanes_text(const JobParams& j) {
  if (j.elmnt_rd == 1 && j.elmnt_wt == 1 && j.almnt[0] == 0) return "every byte of the image";
  std::string text;
  for (int k = 0; k < j.elmnt_wt && k < 4; ++k) {
    const int16_t from = j.almnt[static_cast<std::size_t>(k)];
    if (!text.empty()) text += ", ";
    if (from < 0) {
      text += strf("part byte %d of every %d: none (kept as the part holds it)", k, j.elmnt_wt);
    } else {
      text += strf("part byte %d of every %d from image byte %d of every %d", k, j.elmnt_wt, from,
                   j.elmnt_rd);
    }
  }
  return text;
}

int dry_run_write(Context& cx) {
  JobParams& j = cx.job;
  ask(cx, Question::device);
  ask(cx, Question::read_medium);
  ask(cx, Question::alignment);
  ask(cx, Question::top);
  ask(cx, Question::total);
  j.Maxad1b_wt = maxad1b_of(cx.device.setup);
  clip_window(cx);
  ask(cx, Question::offset);
  check_alignment(cx);
  if (j.job_error == -1 || serial_refused(cx)) return op_exit(cx);
  if (read_medium(cx, j.read_fmt) == Medium::rom) {
    return input_error(cx, "Dry run: the source must be a file or the buffer, not the part");
  }
  if (open_read_file(cx) != 0) return -1;
  const SinkRulesScope rules(cx, kPartRules);
  const SerialScope serial(cx);
  cx.media.writer = dry_wt;
  cx.media.check_span_writer = dry_span_wt;
  cx.media.dry_run = true;
  cx.media.pass = "dry-run";
  const int result = transfer(cx);
  cx.media.pass = "transfer";
  cx.media.dry_run = false;
  cx.media.check_span_writer = nullptr;
  // The dry run stands for the Write: its pass is the operation's transfer.
  cx.outcome.passes.back().check = false;
  cx.outcome.transfer_ran = true;
  close_job_files(cx);
  bind_write_medium(cx, j.write_fmt);
  if (serial_outside_window(cx)) return -1;

  const TransferReport& rep = cx.media.report;
  const Figures& held = cx.outcome.passes.back().sink;
  const int32_t last = maxad1b_of(cx.device.setup);
  print(cx, strf("Dry run of Write: %s into %s, nothing powered", j.read_name.c_str(),
                 trimmed(cx.device.current.name).c_str()));
  print(cx, strf("Part: byte addresses 0-%s (%ld bytes)", lx(last).c_str(),
                 static_cast<long>(last) + 1));
  print(cx, strf("Window: source addresses %s, offset %s%s",
                 window_figures(j.top_adrs, j.total_ad_n).c_str(), j.ofst_wt < 0 ? "-" : "",
                 lx(j.ofst_wt < 0 ? -j.ofst_wt : j.ofst_wt).c_str()));
  print(cx, "Lanes: " + lanes_text(j));
  if (cx.media.serial.given) {
    const SerialNumber& number = cx.media.serial;
    print(cx,
          strf("Serial: %s at part address %s: %s", lx(static_cast<int32_t>(number.value)).c_str(),
               lx(number.address).c_str(), serial_bytes_text(number).c_str()));
  }
  if (held.bytes > 0) {
    print(cx, strf("Bytes: %lld to part addresses %s-%s", static_cast<long long>(held.bytes),
                   lx(held.low).c_str(), lx(held.high).c_str()));
  } else {
    print(cx, "Bytes: 0");
  }
  if (class_traits(cx.device.setup.alg).clears_bits_only) {
    print(cx, strf("FFh bytes that need no programming: %lld, bytes to program: %lld",
                   static_cast<long long>(rep.ff_units),
                   static_cast<long long>(held.bytes - rep.ff_units)));
  } else {
    // An EEPROM rewrites whole bytes: an FFh byte is written like any other.
    print(cx, strf("FFh bytes: %lld (written too: the part rewrites whole bytes)",
                   static_cast<long long>(rep.ff_units)));
  }
  print(cx, strf("Sum-16: %04x, CRC-32: %08lx", static_cast<unsigned>(held.sums.sum16()),
                 static_cast<unsigned long>(held.sums.crc32())));
  if (rep.sink_dropped > 0) {
    print(cx, strf("Dropped: %lld bytes beyond the part's end, the first from source address %s",
                   static_cast<long long>(rep.sink_dropped), lx(rep.sink_first).c_str()));
  }
  if (rep.sink_ff_dropped > 0) {
    print(cx, strf("Left out: %lld bytes FFh beyond the part's end, the first from source "
                   "address %s (a blank part holds FFh there)",
                   static_cast<long long>(rep.sink_ff_dropped), lx(rep.sink_ff_first).c_str()));
  }
  if (rep.source_dropped > 0) {
    print(cx, strf("Dropped: %lld bytes beyond the limit of the source medium, the first at %s",
                   static_cast<long long>(rep.source_dropped), lx(rep.source_first).c_str()));
  }
  cx.fe->fe_note(transfer_summary(cx), Tone::normal);
  return result == 0 && !cx.outcome.failed() ? 0 : -1;
}

}  // namespace rw

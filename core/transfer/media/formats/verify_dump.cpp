/*
 * Checks units against the buffer byte by byte, or prints them as hex text. memory_vf peeks at
 * each queued unit, reads the buffer at wt_adrs, passes what it read to note_read_back and a
 * difference to verify_err. The two share job.err_count: verify_err raises it and memory_vf stops
 * by it. hexdump_wt compares nothing and only drains its units into one line of text.
 */
#include "core/transfer/media/formats/verify_dump.h"

#include <string>

#include "core/base/services/console.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/strf.h"
#include "core/transfer/alignment_map.h"
#include "core/transfer/media/formats/memory_media.h"
#include "core/transfer/media/text_record.h"
#include "core/transfer/media_messages.h"
#include "core/transfer/transfer_state.h"

namespace rw {

int verify_err(Context& cx, std::string_view name, int expected, int actual) {
  JobParams& job = cx.job;
  TransferState& ts = run_state(cx);
  int32_t w = ts.wt_adrs;
  const bool hole = sink_byte_is_hole(job, w);
  const int32_t src = sink_to_source(job, w);
  std::string n(name);
  // Each difference reported counts for the run's report.
  TransferReport& rep = cx.media.report;
  // Line mode: one line per difference, and the fourth one stops the run.
  if (cx.rules().line_mode) {
    ++job.err_count;
    // The count is raised before this test, so differences 1 to 3 are printed and the fourth
    // returns here, before it reaches failed_units or failed_first.
    if (job.err_count > 3) return -1;
    if (rep.failed_units++ == 0) rep.failed_first = w;
    if (hole) post(cx, {"", strf("error in %s_fmt_ck(almnt)", n.c_str())}, Tone::alert);
    post(cx,
         {"", strf("Verify error(%s)   Read_f_ad = %s data = %x   %s_adrs = %s data = %x",
                   n.c_str(), lx(src).c_str(), static_cast<unsigned>(expected), n.c_str(),
                   lx(w).c_str(), static_cast<unsigned>(actual))},
         Tone::alert);
    return 0;
  }
  if (rep.failed_units++ == 0) rep.failed_first = w;
  if (hole) post(cx, strf("error in %s_fmt_ck(almnt) ", n.c_str()), Tone::alert);
  post(cx, strf("Verify error(%s) ", n.c_str()), Tone::alert);
  post(cx, strf("  Read_f_ad = %s data = %x ", lx(src).c_str(), static_cast<unsigned>(expected)),
       Tone::alert);
  post(cx,
       strf("  %s_adrs = %s data = %x ", n.c_str(), lx(w).c_str(), static_cast<unsigned>(actual)),
       Tone::alert);
  ++job.err_count;
  return 0;
}

void note_read_back(TransferReport& rep, int byte) {
  const auto b = static_cast<uint8_t>(byte & 0xFF);
  rep.part_sums.add(&b, 1);
  ++rep.part_bytes;
}

int16_t memory_vf(Context& cx, int16_t n) {
  TransferState& ts = run_state(cx);
  cx.media.report.verified = true;
  if (!memory_ready(cx)) {
    // The n units still leave the queue when there is no memory to compare them with, though the
    // call fails.
    for (int16_t i = 0; i < n; ++i) ts.take();
    return -1;
  }
  const BufferMemory& b = cx.buffer;
  for (int16_t i = 0; i < n; ++i) {
    int16_t u = ts.sink_q[ts.sink_head];
    int actual = b.get(ts.wt_adrs);
    if (u >= 0) note_read_back(cx.media.report, actual);
    if (u >= 0 && u != actual) verify_err(cx, "Memory", u, actual);
    ts.take();
    // From a count of 0, the first difference makes it 1 and the loop goes on; the second makes it
    // 2 and ends the call.
    if (cx.job.err_count > 1) return -1;
  }
  return 0;
}

int16_t hexdump_wt(Context& cx, int16_t n) {
  TransferState& ts = run_state(cx);
  std::string line =
      strf("AD:%6lx  ", static_cast<unsigned long>(static_cast<uint32_t>(ts.wt_adrs)));
  for (int16_t i = 0; i < n; ++i) {
    int16_t u = ts.take();
    // A hole (a negative unit) prints as ff, just like a data byte of FFh.
    line += strf("%2x ", u < 0 ? 0xFFu : static_cast<unsigned>(u));
  }
  line += "\n";
  cx.console->write_data(line);
  return 0;
}

}  // namespace rw

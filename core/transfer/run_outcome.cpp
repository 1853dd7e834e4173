/*
 * Turns the engine's report on one run into an entry of the operation's outcome. record_run copies
 * the figures, adds the causes of failure and then stores the pass, so the report must be settled
 * before the call: later corrections do not reach the stored copy.
 */
#include "core/transfer/run_outcome.h"

#include <cstring>
#include <string>

#include "core/base/state/context.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/strf.h"

namespace rw {
namespace {

Figures sink_figures(const TransferReport& rep) {
  return {rep.data_bytes, rep.sink_low, rep.sink_high, rep.sums};
}

void record_causes(Context& cx, const PassOutcome& p, RunEnd end) {
  const TransferReport& rep = cx.media.report;
  Outcome& o = cx.outcome;
  const std::string pass = p.pass;
  if (rep.failed_units > 0) {
    const long long n = rep.failed_units;
    const char* what = rep.verified ? (n == 1 ? "verify difference" : "verify differences")
                                    : (n == 1 ? "failed byte" : "failed bytes");
    o.fail(rep.verified ? Cause::verify_difference : Cause::failed_address,
           strf("%lld %s, the first at address %s", n, what, lx(rep.failed_first).c_str()) +
               (rep.completed ? "" : strf(" (the %s stopped)", pass.c_str())),
           rep.failed_first);
  } else if (rep.verified && cx.job.err_count > 0) {
    // Errors were counted but no unit failed, so there is no address to name.
    o.fail(Cause::compare_failed,
           "the compare could not be made (the board or the buffer did not answer)");
  }
  if (rep.interrupted) o.fail(Cause::interrupted, "interrupted");
  const MediaFile& out = cx.media.write_file;
  // close leaves the failed mark set, so it tells about the current file only while that file is
  // open.
  if (out.is_open() && out.failed()) {
    o.fail(Cause::write_file_failed,
           strf("the %s stopped: the write file could not be written (%s)", pass.c_str(),
                out.error_number() != 0 ? std::strerror(out.error_number()) : "write error"));
  }
  // The plain stop comes last because it is recorded only while the outcome holds no other
  // failure, such as an interrupt noted above.
  if (end == RunEnd::source_error) {
    o.fail(Cause::source_error,
           strf("the %s stopped: a read or checksum error in the source", pass.c_str()));
  } else if (end == RunEnd::not_started) {
    o.fail(Cause::source_error, strf("the %s could not start", pass.c_str()));
  } else if (end == RunEnd::stopped && !o.failed()) {
    // A writer gave up without a difference or an address of its own (the
    // board stopped answering: its own cause says so).
    o.fail(Cause::source_error, strf("the %s stopped", pass.c_str()));
  }
}

}  // namespace

void record_run(Context& cx, RunEnd end) {
  const TransferReport& rep = cx.media.report;
  PassOutcome p;
  p.pass = cx.media.pass;
  p.check = cx.media.dry_run;
  p.sink = sink_figures(rep);
  // What was read back has its own count and sums but shares the sink's address range.
  if (rep.verified)
    p.part_read = Figures{rep.part_bytes, rep.sink_low, rep.sink_high, rep.part_sums};
  p.failed_units = rep.failed_units;
  p.failed_first = rep.failed_first;
  // Once settle_sink_limits has run, FFh beyond the part that the rules let pass is out of
  // sink_dropped; bytes left out below address 0 are still counted.
  p.dropped = rep.sink_dropped + rep.source_dropped + rep.below_dropped + rep.space_dropped;
  p.not_pulsed = rep.not_pulsed;
  p.board_start_ns = rep.board_start_ns;
  p.completed = rep.completed;
  MediaFile& in = cx.media.read_file;
  if (in.is_open() && !in.writing()) p.file = in.whole_figures();
  if (!p.check) cx.outcome.transfer_ran = true;
  record_causes(cx, p, end);
  // p is moved from here, so record_causes, which reads its pass name, has to come before.
  cx.outcome.passes.push_back(std::move(p));
}

}  // namespace rw

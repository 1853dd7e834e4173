/*
 * Gathers what one operation did into a record and, when it ends, judges it as good, failed,
 * cancelled or a usage error. run_instead starts a fresh record, the calls for checks, transfers
 * and board problems add to it, and operation_ended words the reasons and writes the result line
 * and the log line. The exit status noted at the start is compared with the one at the end, so
 * run_instead has to come before the operation changes it. Usage errors and log failures are kept
 * for the whole run, while the record and the checks last for one operation.
 */
#include "core/job/job_recorder.h"

#include <chrono>
#include <ctime>

#include "core/base/services/board_port.h"
#include "core/base/services/front_end.h"
#include "core/base/state/context.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/strf.h"
#include "core/job/batch_dry_run.h"
#include "core/job/batch_formats.h"
#include "core/job/batch_front_end.h"
#include "core/job/job_log.h"
#include "core/transfer/media/media_codes.h"
#include "core/transfer/media/media_table.h"

namespace rw {
namespace {

// Whole seconds in UTC; with a four-digit year the text takes 20 characters and the ending zero,
// so 32 is enough.
std::string utc_now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A code for which the rules know no format falls back on the name of the medium.
std::string format_text(const Context& cx, int16_t code, Medium m) {
  if (const auto f = format_of_code(cx.rules(), code)) return format_name(*f);
  return medium_info(m).name;
}

// A job that stopped before its medium was chosen names no format.
bool format_unknown(const Context& cx, int16_t given) {
  // Both conditions count: a refused job that was given a format code still names that format.
  return cx.job.job_error == -1 && given == 0;
}

// Only a file medium has a file name to record; any other goes in under the medium's own name.
JobFile read_file(const Context& cx) {
  const Medium m = read_medium(cx, cx.job.read_fmt);
  return {
      "read", is_file_medium(m) ? cx.job.read_name : std::string(medium_info(m).name),
      format_unknown(cx, cx.job.given.read_fmt) ? "unknown" : format_text(cx, cx.job.read_fmt, m)};
}

JobFile write_file(const Context& cx) {
  const Medium m = write_medium(cx, cx.job.write_fmt);
  return {"write", is_file_medium(m) ? cx.job.write_name : std::string(medium_info(m).name),
          format_unknown(cx, cx.job.given.write_fmt) ? "unknown"
                                                     : format_text(cx, cx.job.write_fmt, m)};
}

// The job's parameters as they stand when the operation ends.
void fill_job(const Context& cx, JobRecord& r) {
  const JobParams& j = cx.job;
  r.program = cx.program == Program::romwriter_tty ? "romwriter_tty" : "romwriter";
  r.exec_mode = j.exec_mode;
  r.operation = operation_words(j.exec_mode);
  r.device = trimmed(cx.device.current.name);
  r.uses_device = !(j.exec_mode == "C" || j.exec_mode == "ME");
  r.files.clear();
  // A C lists two files, the read one first; a W or V lists only what it reads, an R only what it
  // writes, and other modes list none.
  if (j.exec_mode == "W" || j.exec_mode == "V" || j.exec_mode == "C")
    r.files.push_back(read_file(cx));
  if (j.exec_mode == "R" || j.exec_mode == "C") r.files.push_back(write_file(cx));
  r.top = j.top_adrs;
  r.total = j.total_ad_n;
  r.offset = j.ofst_wt;
  r.alignment =
      strf("%d%d%d%d%d%d", j.rom_width, j.elmnt_rd, j.elmnt_wt, j.rd_pos, j.wt_pos, j.invert);
}

// The failures of one pass, in words.
void pass_reasons(const PassRecord& p, std::vector<std::string>& out) {
  // The blocks below are mostly independent, so one pass can give several reasons. Three failed
  // units in a verify that did not complete read "3 verify differences, the first at address ...
  // (the verify stopped)".
  const TransferReport& r = p.report;
  if (r.failed_units > 0) {
    const bool verify = p.pass == "verify";
    out.push_back(strf("%lld %s, the first at address %s", static_cast<long long>(r.failed_units),
                       verify ? (r.failed_units == 1 ? "verify difference" : "verify differences")
                              : (r.failed_units == 1 ? "failed byte" : "failed bytes"),
                       lx(r.failed_first).c_str()) +
                  (r.completed ? "" : strf(" (the %s stopped)", p.pass.c_str())));
  } else if (p.err_count > 0 && p.pass == "verify") {
    out.push_back("the compare could not be made (the board or the buffer did not answer)");
  }
  if (r.sink_dropped > 0) {
    out.push_back(
        strf("%lld bytes of data dropped beyond the end of the sink, the first from "
             "source address %s",
             static_cast<long long>(r.sink_dropped), lx(r.sink_first).c_str()));
  }
  if (r.source_dropped > 0) {
    out.push_back(
        strf("%lld bytes of data dropped beyond the limit of the source medium, the "
             "first at address %s",
             static_cast<long long>(r.source_dropped), lx(r.source_first).c_str()));
  }
  if (r.interrupted) out.push_back("interrupted");
  if (r.completed && r.in_window == 0) out.push_back("no data in the window");
  // The general wording is for a stop that neither an interruption nor failed units explain; an
  // err_count of 2 or more also keeps it out.
  if (!r.completed && !r.interrupted && r.failed_units == 0 && p.err_count <= 1) {
    out.push_back(
        strf("the %s stopped: a read or checksum error in the source or a file that "
             "could not be written",
             p.pass.c_str()));
  }
}

}  // namespace

bool JobRecorder::run_instead(Context& cx) {
  record_ = JobRecord{};
  checks_.clear();
  record_.time = utc_now();
  // operation_ended needs the status from before the operation to tell a new failure from an
  // earlier one.
  exit_before_ = cx.job.exit_code;
  // Alerts of the options (an unknown device) belong to the first operation.
  if (options_.front != nullptr && cx.job.job_error != -1) options_.front->start_operation();
  if (options_.dry_run) {
    record_.dry_run = true;
    // True is returned even without a front end, so a dry run asked for with another mode never
    // turns into the real operation.
    if (cx.job.exec_mode != "W") {
      if (options_.front != nullptr)
        options_.front->refuse("--dry-run goes with a Write (--write FILE)");
      return true;
    }
    PassRecord pass;
    pass.result = dry_run_write(cx);
    // A job refused before it started has no figures, so no pass is recorded for it.
    if (cx.job.job_error != -1) {
      pass.pass = "dry-run";
      pass.report = cx.media.report;
      pass.err_count = cx.job.err_count;
      record_.passes.push_back(pass);
    }
    return true;
  }
  return false;
}

void JobRecorder::transfer_ended(Context& cx, int result) {
  PassRecord p;
  const std::string& m = cx.job.exec_mode;
  if (m == "W") {
    // A Write's passes are told apart by order alone: the first to end is "program", a later one
    // "verify". This relies on run_instead having emptied the record.
    p.pass = record_.passes.empty() ? "program" : "verify";
  } else if (m == "V") {
    p.pass = "verify";
  } else if (m == "R") {
    p.pass = "read";
  } else {
    p.pass = "copy";
  }
  p.report = cx.media.report;
  p.err_count = cx.job.err_count;
  p.result = result;
  record_.passes.push_back(p);
}

void JobRecorder::check_ended(Context& cx, int result) {
  // Checks are kept out of record_.passes; there, a check would make the programming pass count as
  // "verify".
  checks_.push_back(
      {checks_.empty() ? "source check" : "part check", cx.media.report, cx.job.err_count, result});
}

void JobRecorder::board_problem(std::string_view line, bool fails) {
  record_.problems.push_back({std::string(line), fails});
}

void JobRecorder::operation_ended(Context& cx) {
  JobRecord& r = record_;
  // The time is still empty when run_instead was not called for this operation.
  if (r.time.empty()) r.time = utc_now();
  fill_job(cx, r);
  const JobParams& j = cx.job;
  const BatchFrontEnd* front = options_.front;
  // Today's status tells a failure; where an earlier command had failed
  // already the figures must show it.
  bool failed = j.exit_code == 0 && exit_before_ != 0;
  const bool batch_usage = front != nullptr && front->usage_error();
  // An exit code that went from nonzero to 0 marks a failure of this operation, and then job_error
  // -1 is not taken for a usage error. With the code at 0 beforehand that sign is missing, and
  // job_error -1 counts as usage.
  const bool usage = batch_usage || (j.job_error == -1 && !failed);
  const std::string alert = front != nullptr ? front->first_alert() : std::string();
  r.reasons.clear();
  if (usage) {
    usage_error_ = true;
    r.reasons.push_back(batch_usage
                            ? front->usage_text()
                            : "the job did not start: " +
                                  (alert.empty() ? std::string("a parameter was refused") : alert));
  }
  // The order of these blocks matters: the job log gives the first entry of reasons as its single
  // "reason".
  for (const PassRecord& p : r.passes) {
    pass_reasons(p, r.reasons);
    // The figures decide only when the status was 0 already; otherwise its fall to 0 has set
    // failed above.
    if (exit_before_ == 0 && (p.report.failed || !p.report.completed || p.result != 0))
      failed = true;
  }
  const TransferReport& rep = cx.media.report;
  // A Write refused before programming: the check that refused it.
  if (r.passes.empty() && !checks_.empty() && failed) {
    const PassRecord& check = checks_.back();
    // Bits that are not blank get their own wording; any other refusal is worded like a failed
    // pass.
    if (check.report.not_blank > 0) {
      r.reasons.push_back(
          strf("the part is not blank: %lld bytes of the image need a bit that "
               "the part holds at 0, the first at address %s",
               static_cast<long long>(check.report.not_blank),
               lx(check.report.not_blank_first).c_str()));
    } else {
      pass_reasons(check, r.reasons);
    }
  }
  // An err_count of 3 reads "3 bytes", one of 10 reads "10 or more bytes".
  if (j.exec_mode == "E" && j.err_count > 0) {
    r.reasons.push_back(strf("%d%s bytes not erased, the first at address %s", j.err_count,
                             j.err_count >= 10 ? " or more" : "", lx(rep.not_blank_first).c_str()));
    if (exit_before_ == 0) failed = true;
  }
  // A problem that does not fail the part stays in the record but gives no reason; one that does
  // fails the operation whatever the exit status says.
  for (const BoardProblemRecord& p : r.problems) {
    if (!p.fails) continue;
    r.reasons.push_back(p.line);
    failed = true;
  }
  // Stays -1, which the log writes as null, unless a pass has a valid start and the clock has
  // moved on. From 1000000000 to 3500000000 ns gives 2.5 s.
  r.device_time_s = -1;
  if (cx.port != nullptr && !r.passes.empty()) {
    // The board's clock across the operation's passes.
    const int64_t start = r.passes.front().report.board_start_ns;
    const int64_t now = cx.port->device_time_ns();
    if (start >= 0 && now > start) r.device_time_s = static_cast<double>(now - start) / 1e9;
  }
  r.ok = !failed && !usage;
  // Cancelled is a kind of ok: a refusal at the front end does not hide a failure or a usage
  // error.
  r.cancelled = r.ok && front != nullptr && front->refused();
  // A result that is not ok never goes out without a reason; the first alert serves where no
  // figure gave one.
  if (!r.ok && r.reasons.empty())
    r.reasons.push_back(alert.empty() ? "see the messages above" : alert);

  if (options_.result_line) cx.fe->fe_note(result_line(r), r.ok ? Tone::normal : Tone::alert);
  if (!options_.log_file.empty()) {
    std::string error;
    if (!job_log_append(options_.log_file, job_log_line(r), error)) {
      // The record keeps its result; the lost log line reaches the caller through outcome().
      log_failed_ = true;
      cx.fe->fe_note(strf("Job log %s: the record was not written: %s", options_.log_file.c_str(),
                          error.c_str()),
                     Tone::alert);
    }
  }
}

JobOutcome JobRecorder::outcome() const {
  JobOutcome o;
  // The front end is asked again, since a usage error may be known to it without any operation
  // having ended.
  o.usage_error = usage_error_ || (options_.front != nullptr && options_.front->usage_error());
  o.log_failed = log_failed_;
  return o;
}

}  // namespace rw

/*
 * Gathers what one operation did into record_ and reports it when the operation ends. run_instead
 * starts a fresh record and may put a dry run in the operation's place; board_problem adds to the
 * record meanwhile; operation_ended fills in the rest from the context and its outcome, writes the
 * result line and the log line, moves the serial number on and empties the record for the next
 * operation. A failure of the log or of the serial number's move is marked in run_, beside the
 * outcomes added there.
 */
#include "core/job/log/job_recorder.h"

#include <chrono>
#include <ctime>

#include "core/base/services/board_port.h"
#include "core/base/services/front_end.h"
#include "core/base/state/context.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/strf.h"
#include "core/base/text/utf8_text.h"
#include "core/job/alignment.h"
#include "core/job/batch/batch_dry_run.h"
#include "core/job/batch/batch_formats.h"
#include "core/job/batch/batch_front_end.h"
#include "core/job/log/job_log.h"
#include "core/job/serial/serial_file.h"
#include "core/transfer/media/media_codes.h"
#include "core/transfer/media/media_table.h"

namespace rw {
namespace {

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

std::string format_text(const Context& cx, int16_t code, Medium m) {
  // A code that names no file format belongs to another kind of medium, and the medium's name
  // stands in.
  if (const auto f = format_of_code(cx.rules(), code)) return format_name(*f);
  return medium_info(m).name;
}

// A job that stopped before its medium was chosen names no format.
bool format_unknown(const Context& cx, int16_t given) {
  return cx.job.job_error == -1 && given == 0;
}

// A file the job names, or the medium that stands in its place. A job that
// stopped before its medium was chosen shows the name it was given.
JobFile job_file(const Context& cx, const char* role, const std::string& name, int16_t given,
                 int16_t code, Medium m) {
  const bool unknown = format_unknown(cx, given);
  // An unknown medium counts as a file, so that the name the job was given is kept instead of a
  // medium's name.
  const bool file = is_file_medium(m) || unknown;
  return {role, file ? name : std::string(medium_info(m).name),
          unknown ? "unknown" : format_text(cx, code, m), file};
}

JobFile read_file(const Context& cx) {
  const JobParams& j = cx.job;
  return job_file(cx, "read", j.read_name, j.given.read_fmt, j.read_fmt,
                  read_medium(cx, j.read_fmt));
}

JobFile write_file(const Context& cx) {
  const JobParams& j = cx.job;
  return job_file(cx, "write", j.write_name, j.given.write_fmt, j.write_fmt,
                  write_medium(cx, j.write_fmt));
}

// The job's parameters as they stand when the operation ends.
void fill_job(const Context& cx, JobRecord& r) {
  const JobParams& j = cx.job;
  r.program = cx.program == Program::romwriter_tty ? "romwriter_tty" : "romwriter";
  r.exec_mode = j.exec_mode;
  r.operation = operation_words(j.exec_mode);
  r.device = trimmed(cx.device.current.name);
  // A Copy and a Memory erase use no device; the log then has null for it, whatever device is
  // current.
  r.uses_device = !(j.exec_mode == "C" || j.exec_mode == "ME");
  r.files.clear();
  if (j.exec_mode == "W" || j.exec_mode == "V" || j.exec_mode == "C")
    r.files.push_back(read_file(cx));
  // A Copy matches both tests and gets two entries, the read file first.
  if (j.exec_mode == "R" || j.exec_mode == "C") r.files.push_back(write_file(cx));
  r.has_window =
      j.exec_mode == "W" || j.exec_mode == "R" || j.exec_mode == "V" || j.exec_mode == "C";
  // A part refused because the numbers are used up got none.
  r.has_serial = cx.media.serial.given && !cx.media.serial.used_up && j.exec_mode == "W";
  r.serial = cx.media.serial.value;
  r.top = j.top_adrs;
  r.total = j.total_ad_n;
  r.offset = j.ofst_wt;
  // alignment_name looks the mode up by this string, so the order of the six figures must stay as
  // it is.
  r.alignment =
      strf("%d%d%d%d%d%d", j.rom_width, j.elmnt_rd, j.elmnt_wt, j.rd_pos, j.wt_pos, j.invert);
  const AlignmentName name = alignment_name(r.alignment);
  r.alignment_mode = name.mode;
  r.lanes = name.lanes;
}

}  // namespace

bool JobRecorder::run_instead(Context& cx) {
  record_ = JobRecord{};
  record_.time = utc_now();
  record_.start = iso_time_ms(options_.wall_ms());
  // Alerts of the options (an unknown device) belong to the first operation.
  if (options_.front != nullptr && cx.job.job_error != -1) options_.front->start_operation();
  if (options_.dry_run) {
    record_.dry_run = true;
    // The answer is true here too: an operation that is no Write must not run for real under
    // --dry-run, even with no front end to say so.
    if (cx.job.exec_mode != "W") {
      if (options_.front != nullptr)
        options_.front->refuse("--dry-run goes with a Write (--write FILE)");
      return true;
    }
    dry_run_write(cx);
    return true;
  }
  return false;
}

void JobRecorder::board_problem(std::string_view line, bool fails) {
  record_.problems.push_back({std::string(line), fails});
}

void JobRecorder::operation_ended(Context& cx) {
  if (options_.front != nullptr) options_.front->note_wider_records();
  JobRecord& r = record_;
  // Still empty when the operation ended without run_instead; its start then equals its end.
  if (r.time.empty()) r.time = utc_now();
  const std::string end = iso_time_ms(options_.wall_ms());
  if (r.start.empty()) r.start = end;
  r.end = end;
  r.run = options_.stamp.run;
  r.version = options_.stamp.version;
  r.host = options_.stamp.host;
  r.part = part_;
  fill_job(cx, r);
  const Outcome& o = cx.outcome;
  r.passes.clear();
  for (const PassOutcome& p : o.passes)
    if (!p.check) r.passes.push_back(p);
  r.ok = !o.failed();
  // Usage is asked first, so an outcome that is both a usage error and failed gets kBatchUsage.
  r.status = o.usage_error() ? kBatchUsage : o.failed() ? kBatchFailed : kBatchOk;
  // An outcome both failed and cancelled is recorded as failed.
  r.cancelled = r.ok && o.cancelled;
  r.reasons.clear();
  for (const Failure& f : o.failures()) r.reasons.push_back(f.reason);
  r.notes = o.notes();
  r.device_time_s = -1;
  // From the start of the first recorded pass to now, in seconds: 2000000000 to 5500000000 ns is
  // 3.5. The time stays -1 without a port, without a pass or when the clock shows no later time.
  if (cx.port != nullptr && !r.passes.empty()) {
    // The board's clock across the operation's passes.
    const int64_t start = r.passes.front().board_start_ns;
    const int64_t now = cx.port->device_time_ns();
    if (start >= 0 && now > start) r.device_time_s = static_cast<double>(now - start) / 1e9;
  }
  // run_ takes the outcome in before the log and the serial number are tried, whose failures are
  // then marked on it.
  run_.add(o);
  part_outcome_ = o;
  part_ended_ = true;

  if (options_.result_line) cx.fe->fe_note(result_line(r), r.ok ? Tone::normal : Tone::alert);
  if (options_.log != nullptr) {
    std::string error;
    if (!options_.log->append(job_log_line(r), error)) {
      run_.log_failed = true;
      cx.fe->fe_note(strf("Job log %s: the record was not written: %s",
                          visible_name(options_.log->path()).c_str(), error.c_str()),
                     Tone::alert);
    }
  }
  // A part that ended OK has used its serial number; a failed part's number
  // goes to the next part.
  if (r.has_serial && r.ok && !r.cancelled && !options_.dry_run && o.transfer_ran) {
    const std::string error = serial_move_on(cx);
    if (!error.empty()) {
      run_.serial_failed = true;
      cx.fe->fe_note(error, Tone::alert);
    }
  }
  // r is record_ itself. The tests above look for an empty time and start next time, and board
  // problems must not carry over.
  r = JobRecord{};
}

}  // namespace rw

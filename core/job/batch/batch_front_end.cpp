/*
 * Stands between the job and the program's own front end. Outside batch mode questions are
 * forwarded; in batch mode each one is answered by filling in the job's parameters or ended
 * through refuse(). The medium questions do both: they complete the name and format, mark them as
 * given, and then still run the inner question. Alerts are recorded on their way to the inner
 * front end. The first alert and the operator's refusal are cleared for each operation, while a
 * usage error stays set for the life of the object.
 */
#include "core/job/batch/batch_front_end.h"

#include "core/base/state/context.h"
#include "core/base/text/strf.h"
#include "core/job/alignment.h"
#include "core/job/batch/batch_formats.h"
#include "core/transfer/file_lookup.h"
#include "core/transfer/media/media_codes.h"

namespace rw {
namespace {

// Whether the medium of a read or write code opens a file (Memory, Rom, the
// verify sinks and the hex dump do not; the write codes begin with the read
// codes). Of the codes outside the table, those below the first ask for the
// file before the binding refuses them, as they always did.
bool needs_file(const Context& cx, int16_t code) {
  const Medium m = write_medium(cx, code);
  if (m == Medium::none) return code < cx.rules().first_medium_code;
  return is_file_medium(m);
}

}  // namespace

// Keeps the first alert only, without its outer blanks. An alert of nothing but blanks trims to an
// empty string and so leaves the place open for the next one.
void BatchFrontEnd::keep_alert(std::string_view text, Tone tone) {
  if (tone != Tone::alert || !first_alert_.empty()) return;
  std::string t(text);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\n')) t.pop_back();
  while (!t.empty() && t.front() == ' ') t.erase(0, 1);
  first_alert_ = t;
}

void BatchFrontEnd::fe_msg(std::string_view text, Tone tone) {
  keep_alert(text, tone);
  inner_.fe_msg(text, tone);
}

void BatchFrontEnd::fe_note(std::string_view text, Tone tone) {
  keep_alert(text, tone);
  inner_.fe_note(text, tone);
}

void BatchFrontEnd::fe_pause() {
  if (!batch_) inner_.fe_pause();
}

bool BatchFrontEnd::fe_refuse_window(std::string_view text) {
  // The constructor clears window_given_ outside batch mode, so an interactive run takes the inner
  // path even when the window came from long options.
  if (!window_given_) return inner_.fe_refuse_window(text);
  refuse(text);
  return true;
}

int BatchFrontEnd::missing(std::string_view what) {
  // The length is passed along because a string_view need not end in a null character.
  return refuse(strf("Missing %.*s", static_cast<int>(what.size()), what.data()));
}

// Each call fails the outcome and shows its text, but only the first text is kept for
// usage_text(). The note goes straight to inner_, so it does not become the first alert.
// dry_run_write looks at job_error after its questions and not at what each one returned, so
// job_error must be set along with the -1.
int BatchFrontEnd::refuse(std::string_view text) {
  // Must come before the flag is set, or the first text would never be stored.
  if (!usage_error_) usage_text_ = std::string(text);
  usage_error_ = true;
  cx_.outcome.fail(Cause::refused_parameter, std::string(text));
  inner_.fe_note(text, Tone::alert);
  cx_.job.job_error = -1;
  return -1;
}

bool BatchFrontEnd::fe_confirm(std::string_view text) {
  if (batch_) return true;
  const bool yes = inner_.fe_confirm(text);
  // Reached only outside batch mode, where an operator answered; batch mode confirms by itself and
  // never sets refused_.
  if (!yes) refused_ = true;
  return yes;
}

int BatchFrontEnd::ask_command() {
  if (!batch_) return inner_.ask_command();
  missing("an operation: --write, --read, --verify, --blank-check, --erase, --copy or -M");
  // The -1 of missing() is dropped here: the job gets "Q" as its command and 0 as the answer. The
  // run still ends as a usage error because run_with_long_options asks usage_error() afterwards.
  cx_.job.exec_mode = "Q";
  return 0;
}

int BatchFrontEnd::ask_device() {
  if (!batch_) return inner_.ask_device();
  return missing("the device: --device NAME (or -R)");
}

int BatchFrontEnd::ask_read_medium() {
  if (!batch_) return inner_.ask_read_medium();
  JobParams& j = cx_.job;
  // Without a format the medium is unknown, so a name is required; with one, a name is required
  // only if that medium opens a file.
  if (!j.given.read_name && (!j.given.read_fmt || needs_file(cx_, j.read_fmt))) {
    return missing("the file to read: --write, --verify or --copy FILE (or -T)");
  }
  // A medium that opens no file (Rom) needs no name: the question would ask
  // for one all the same, and a batch run reads no answer.
  if (!j.given.read_name) j.given.read_name = 1;
  // A format still open here means that a name was really given, since the check above has
  // returned for a run with neither. The guess therefore has a file name to work on.
  if (!j.given.read_fmt && guess_read_format() < 0) return -1;
  return inner_.ask_read_medium();
}

int BatchFrontEnd::guess_read_format() {
  JobParams& j = cx_.job;
  const std::string found = find_file_for_read(j.read_name);
  // A file that is not there keeps binary; opening it reports it.
  const std::optional<Medium> content = format_by_content(found.empty() ? j.read_name : found);
  Medium f = content.value_or(Medium::binary);
  // Tests content and not f: f is binary for an unreadable file too, and that one must go on to
  // the open error instead of being refused for its name.
  if (content == Medium::binary && named_as_text_format(j.read_name)) {
    const bool srec = format_by_extension(j.read_name) == Medium::sformat;
    return refuse(
        strf("%s: its name says %s, but its first lines hold no records of %s nor of "
             "%s; --format bin after it reads it as a binary file",
             j.read_name.c_str(), srec ? "S-records" : "Intel hex",
             srec ? "S-records" : "Intel hex", srec ? "Intel hex" : "S-records"));
  }
  // One reader serves the three Intel hex variants: the widest limit
  // takes whatever address records the file holds past its head.
  const char* how = "from its content";
  if (f == Medium::ihex || f == Medium::ihex_seg) {
    f = Medium::ihex32;
    how = "from its content, with the widest address limit of the Intel hex reader";
  }
  j.read_fmt = format_code(cx_.rules(), f, false);
  // Marks the guess as an answer, so that the inner question called next finds the format settled.
  j.given.read_fmt = 1;
  inner_.fe_note(strf("Format of %s: %s (%s), %s; --format names another", j.read_name.c_str(),
                      format_name(f), format_words(f), how),
                 Tone::normal);
  return 0;
}

int BatchFrontEnd::ask_write_medium() {
  if (!batch_) return inner_.ask_write_medium();
  JobParams& j = cx_.job;
  if (!j.given.write_name && (!j.given.write_fmt || needs_file(cx_, j.write_fmt))) {
    return missing("the file to write: --read FILE or the second file of --copy (or -V)");
  }
  // The hex dump, Memory and the verify sinks open no file: no name is asked.
  if (!j.given.write_name) j.given.write_name = 1;
  if (!j.given.write_fmt) {
    // The file to write may not exist yet, so the name is the only evidence; an extension that
    // names no format ends the job instead of falling back to binary.
    const std::optional<Medium> f = format_by_extension(j.write_name);
    if (!f) {
      return missing(strf("the format of %s: --format %s after the file (or -U)",
                          j.write_name.c_str(), format_names(" or ").c_str()));
    }
    j.write_fmt = format_code(cx_.rules(), *f, true);
    j.given.write_fmt = 1;
    // Set only when the extension chose the format. With a format from the options, write_records
    // keeps the value it had, and note_wider_records then judges by the medium alone.
    j.write_records = records_by_extension(j.write_name);
    inner_.fe_note(
        strf("Format of %s: %s (%s), from its extension; --format names another",
             j.write_name.c_str(), format_name(*f), records_words(*f, j.write_records).c_str()),
        Tone::normal);
  }
  return inner_.ask_write_medium();
}

void BatchFrontEnd::note_wider_records() {
  Outcome& o = cx_.outcome;
  // Acts only when the write medium dropped data, so it must be called after the operation has
  // filled in its outcome.
  if (!batch_ || !o.has(Cause::sink_dropped)) return;
  const JobParams& j = cx_.job;
  const std::optional<Medium> f = format_of_code(cx_.rules(), j.write_fmt);
  if (!f) return;
  std::string text;
  // The record kinds are tested before the medium, since S1 and S2 share one medium and only
  // write_records tells them apart.
  if (j.write_records == FileRecords::s1) {
    text = "S1 records (.s19) reach ffff: .s28 (S2 records) or .s37 (S3) would hold the data";
  } else if (j.write_records == FileRecords::s2) {
    text = "S2 records (.s28) reach ffffff: .s37 (S3 records) would hold the data";
  } else if (*f == Medium::ihex || *f == Medium::ihex_seg) {
    text = strf(
        "%s (--format %s) reaches %s: .hex without --format (type 04 records from 10000h on) "
        "or --format ihex32 would hold the data",
        format_words(*f), format_name(*f), *f == Medium::ihex ? "ffff" : "fffff");
  } else {
    // The remaining formats have no wider form to suggest, so nothing is added to the outcome.
    return;
  }
  o.note(text);
  // Sent to inner_ directly, so the advice does not pass through keep_alert and cannot become the
  // operation's first alert.
  inner_.fe_note(text, Tone::alert);
}

int BatchFrontEnd::ask_verify_medium() {
  if (!batch_) return inner_.ask_verify_medium();
  JobParams& j = cx_.job;
  if (!j.given.verify) {
    j.verify_fmt = cx_.rules().first_medium_code;  // Rom verify
    j.given.verify = 1;
  }
  return inner_.ask_verify_medium();
}

int BatchFrontEnd::ask_alignment() {
  if (!batch_) return inner_.ask_alignment();
  // Like the top, total and offset answers below, this overwrites the parameter without looking at
  // a given flag, so it relies on being called only for a question the options left open.
  if (set_alignment(cx_, "A") < 0) return refuse("Alignment A refused");
  return 0;
}

int BatchFrontEnd::ask_top() {
  if (!batch_) return inner_.ask_top();
  cx_.job.top_adrs = 0;
  return 0;
}

int BatchFrontEnd::ask_total() {
  if (!batch_) return inner_.ask_total();
  cx_.job.total_ad_n = kTotalAll;
  return 0;
}

int BatchFrontEnd::ask_offset() {
  if (!batch_) return inner_.ask_offset();
  cx_.job.ofst_wt = 0;
  return 0;
}

int BatchFrontEnd::ask_address() {
  if (!batch_) return inner_.ask_address();
  // No address is assumed, unlike top and offset, which fall back to 0; the data below is treated
  // the same way.
  return missing("the address: -A");
}

int BatchFrontEnd::ask_data() {
  if (!batch_) return inner_.ask_data();
  return missing("the data: -D");
}

}  // namespace rw

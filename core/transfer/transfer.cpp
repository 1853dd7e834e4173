#include "core/transfer/transfer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/base/services/board_port.h"
#include "core/base/services/console.h"
#include "core/base/services/interrupt.h"
#include "core/base/services/program_exit.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/strf.h"
#include "core/transfer/alignment_map.h"
#include "core/transfer/media/text_record.h"
#include "core/transfer/media_messages.h"
#include "core/transfer/run_outcome.h"
#include "core/transfer/serial_overlay.h"
#include "core/transfer/span_path.h"
#include "core/transfer/transfer_progress.h"
#include "core/transfer/transfer_state.h"

namespace rw {

namespace {

// Links the run's state into the context for as long as the run lasts.
class RunLink {
 public:
  RunLink(Context& cx, TransferState& ts) : cx_(cx) { cx_.media.run = &ts; }
  ~RunLink() { cx_.media.run = nullptr; }
  RunLink(const RunLink&) = delete;
  RunLink& operator=(const RunLink&) = delete;

 private:
  Context& cx_;
};

void pad(const JobParams& job, TransferState& ts) {
  int n = ((ts.q_base & 0xFF) + ts.q_count) & job.elmnt_rd_msk;
  if (n == 0) return;
  for (int i = n; i < job.elmnt_rd; ++i) {
    ts.src_q[(ts.q_head + ts.q_count) & kRingMask] = -1;
    ++ts.q_count;
  }
}

// Copies n units from ring position `from` of src to position `to` of dst.
void ring_copy(const int16_t* src, int from, int16_t* dst, int to, int n) {
  while (n > 0) {
    int run = std::min({n, kRingSize - from, kRingSize - to});
    const int16_t* s = src + from;
    int16_t* d = dst + to;
    int k = 0;
    for (; k + 16 <= run; k += 16) std::memcpy(d + k, s + k, 16 * sizeof(int16_t));
    for (; k < run; ++k) d[k] = s[k];
    from = (from + run) & kRingMask;
    to = (to + run) & kRingMask;
    n -= run;
  }
}

// Maps `elements` read elements of RD units into write elements of WT units.
template <int RD, int WT>
void map_elements(const std::array<int16_t, 4>& almnt, TransferState& ts, int elements) {
  int m[WT];
  for (int k = 0; k < WT; ++k) m[k] = almnt[static_cast<std::size_t>(k)];
  const int16_t* src = ts.src_q.data();
  int16_t* dst = ts.sink_q.data();
  int head = ts.q_head;
  int out = (ts.sink_head + ts.sink_count) & kRingMask;
  int e = 0;
  // Runs of 16 elements that wrap neither ring: plain indexing, one byte
  // position of the write element at a time.
  constexpr int kRun = 16;
  for (; e + kRun <= elements; e += kRun) {
    if (head + kRun * RD > kRingSize || out + kRun * WT > kRingSize) break;
    const int16_t* s = src + head;
    int16_t* d = dst + out;
    for (int k = 0; k < WT; ++k) {
      if (m[k] < 0) {
        for (int i = 0; i < kRun; ++i) d[i * WT + k] = -1;
      } else {
        const int16_t* sk = s + m[k];
        for (int i = 0; i < kRun; ++i) d[i * WT + k] = sk[i * RD];
      }
    }
    head = (head + kRun * RD) & kRingMask;
    out = (out + kRun * WT) & kRingMask;
  }
  for (; e < elements; ++e) {
    for (int k = 0; k < WT; ++k) {
      dst[(out + k) & kRingMask] = m[k] >= 0 ? src[(head + m[k]) & kRingMask] : int16_t{-1};
    }
    head = (head + RD) & kRingMask;
    out = (out + WT) & kRingMask;
  }
}

void map_elements_any(const JobParams& job, TransferState& ts, int elements) {
  const int rd = job.elmnt_rd;
  const int wt = job.elmnt_wt;
  int head = ts.q_head;
  int out = ts.sink_head + ts.sink_count;
  for (int e = 0; e < elements; ++e) {
    for (int k = 0; k < wt; ++k) {
      int m = job.almnt[static_cast<std::size_t>(k)];
      ts.sink_q[(out + k) & kRingMask] = m >= 0 ? ts.src_q[(head + m) & kRingMask] : int16_t{-1};
    }
    head += rd;
    out += wt;
  }
}

void map_elements(const JobParams& job, TransferState& ts, int elements) {
  const auto& a = job.almnt;
  switch (job.elmnt_rd * 8 + job.elmnt_wt) {
    case 1 * 8 + 1:
      if (a[0] == 0) {
        ring_copy(ts.src_q.data(), ts.q_head, ts.sink_q.data(),
                  (ts.sink_head + ts.sink_count) & kRingMask, elements);
      } else {
        map_elements<1, 1>(a, ts, elements);
      }
      return;
    case 1 * 8 + 2:
      return map_elements<1, 2>(a, ts, elements);
    case 1 * 8 + 4:
      return map_elements<1, 4>(a, ts, elements);
    case 2 * 8 + 1:
      return map_elements<2, 1>(a, ts, elements);
    case 2 * 8 + 2:
      return map_elements<2, 2>(a, ts, elements);
    case 2 * 8 + 4:
      return map_elements<2, 4>(a, ts, elements);
    case 4 * 8 + 1:
      return map_elements<4, 1>(a, ts, elements);
    case 4 * 8 + 2:
      return map_elements<4, 2>(a, ts, elements);
    case 4 * 8 + 4:
      return map_elements<4, 4>(a, ts, elements);
    default:
      return map_elements_any(job, ts, elements);
  }
}

// Units a negative offset put below sink address 0 (the first n from the
// sink head) are cut off as those beyond the last address are: the data
// among them is counted, with the source address of the first.
void count_below_sink(const JobParams& job, const TransferState& ts, TransferReport& rep, int n) {
  for (int i = 0; i < n; ++i) {
    if (ts.sink_q[(ts.sink_head + i) & kRingMask] < 0) continue;
    if (rep.below_dropped == 0) {
      const int32_t w = static_cast<int32_t>(int64_t{ts.wt_adrs} + i);
      rep.below_first = static_cast<int32_t>(int64_t{job.top_adrs} + sink_to_source(job, w));
    }
    ++rep.below_dropped;
    ++rep.in_window;
  }
}

// Units the sink cannot take beyond its last address are cut off; the data
// among them is counted, with the source address of the first, and so are
// the FFh among them (settled by report_lost_data).
void count_sink_drop(const JobParams& job, const TransferState& ts, TransferReport& rep, int from,
                     int n) {
  for (int i = 0; i < n; ++i) {
    const int16_t u = ts.sink_q[(ts.sink_head + from + i) & kRingMask];
    if (u < 0) continue;
    if (rep.sink_dropped == 0) {
      const int32_t w = static_cast<int32_t>(int64_t{ts.wt_adrs} + from + i);
      rep.sink_first = static_cast<int32_t>(int64_t{job.top_adrs} + sink_to_source(job, w));
    }
    ++rep.sink_dropped;
    if (u == 0xFF) ++rep.sink_ff_dropped;
    ++rep.in_window;
  }
}

// A mode that takes one byte of each read element: the whole elements that
// `elements` write elements come from, by the sink address of each, for the
// diagnosis of a part that holds another lane.
void note_lanes(const JobParams& job, const TransferState& ts, CompareLog& log, int elements) {
  if (!log.on() || job.elmnt_wt != 1 || job.elmnt_rd < 2) return;
  const int32_t first = static_cast<int32_t>(int64_t{ts.wt_adrs} + ts.sink_count);
  for (int e = 0; e < elements; ++e) {
    std::array<int16_t, 4> lanes{-1, -1, -1, -1};
    for (int k = 0; k < job.elmnt_rd; ++k)
      lanes[static_cast<std::size_t>(k)] = ts.src_q[(ts.q_head + e * job.elmnt_rd + k) & kRingMask];
    log.note_lanes(first + e, lanes);
  }
}

// Moves whole read elements from the source ring into the sink ring while
// the sink ring has room for a write element; true when all were moved.
bool convert_some(const JobParams& job, TransferState& ts, TransferReport& rep, CompareLog& log) {
  const int rd = job.elmnt_rd;
  const int wt = job.elmnt_wt;
  int elements = ts.q_count / rd;
  int room = kRingSize - ts.sink_count;
  if (elements * wt > room) elements = room / wt;
  if (elements > 0) {
    note_lanes(job, ts, log, elements);
    map_elements(job, ts, elements);
    ts.q_head = (ts.q_head + elements * rd) & kRingMask;
    ts.q_count = static_cast<int16_t>(ts.q_count - elements * rd);
    ts.q_base += elements * rd;
    ts.sink_count = static_cast<int16_t>(ts.sink_count + elements * wt);
  }
  // Units for sink addresses below 0 never reach the writer.
  if (ts.wt_adrs < 0 && ts.sink_count > 0) {
    int drop = static_cast<int>(std::min<int64_t>(ts.sink_count, -int64_t{ts.wt_adrs}));
    count_below_sink(job, ts, rep, drop);
    ts.sink_head = (ts.sink_head + drop) & kRingMask;
    ts.sink_count = static_cast<int16_t>(ts.sink_count - drop);
    ts.wt_adrs += drop;
  }
  // Nor units above the sink's limit.
  if (ts.wt_adrs > job.Maxad1b_wt) {
    count_sink_drop(job, ts, rep, 0, ts.sink_count);
    ts.sink_count = 0;
  } else if (static_cast<int64_t>(ts.wt_adrs) + ts.sink_count >
             static_cast<int64_t>(job.Maxad1b_wt) + 1) {
    const int keep = static_cast<int>(int64_t{job.Maxad1b_wt} + 1 - ts.wt_adrs);
    count_sink_drop(job, ts, rep, keep, ts.sink_count - keep);
    ts.sink_count = static_cast<int16_t>(keep);
  }
  return ts.q_count < rd;
}

// Adds the data units the writer took (ring index at, n units, the first
// for sink address w) to the report and its checksums; holes are skipped.
void account_taken(TransferReport& rep, const TransferState& ts, int at, int n, int32_t w) {
  uint8_t bytes[kRingSize];
  int k = 0;
  int32_t low = 0;
  int32_t high = -1;
  for (int i = 0; i < n; ++i) {
    const int16_t u = ts.sink_q[(at + i) & kRingMask];
    if (u < 0) continue;
    if (k == 0) low = w + i;
    high = w + i;
    bytes[k++] = static_cast<uint8_t>(u);
  }
  if (k == 0) return;
  if (rep.data_bytes == 0 || low < rep.sink_low) rep.sink_low = low;
  if (rep.data_bytes == 0 || high > rep.sink_high) rep.sink_high = high;
  rep.data_bytes += k;
  rep.in_window += k;
  rep.sums.add(bytes, static_cast<std::size_t>(k));
}

int16_t call_writer(Context& cx, TransferState& ts, int16_t n) {
  const int at = ts.sink_head;
  const int before = ts.sink_count;
  const int32_t w = ts.wt_adrs;
  ts.file_marks.before_call(w, false);
  // The part's serial number goes in before the writer (or the verifier)
  // sees the units, and into the report's figures with them.
  overlay_serial(cx, ts, n);
  const int16_t r = cx.media.writer(cx, n);
  account_taken(cx.media.report, ts, at, before - ts.sink_count, w);
  mark_file_sink(cx, ts);
  return r;
}

void write_blocks(Context& cx, TransferState& ts) {
  int o = ts.wt_adrs & ts.block_mask;
  while (o + ts.sink_count >= ts.block_size) {
    call_writer(cx, ts, static_cast<int16_t>(ts.block_size - o));
    o = ts.wt_adrs & ts.block_mask;
  }
}

// Convert, then write whole blocks; repeated while elements wait for room in
// the sink ring (an expanding alignment such as H doubles the units).
void convert_and_write(Context& cx, TransferState& ts) {
  for (;;) {
    bool all = convert_some(cx.job, ts, cx.media.report, cx.media.compare);
    write_blocks(cx, ts);
    if (all) return;
  }
}

void flush_sink(Context& cx, TransferState& ts) {
  if (call_writer(cx, ts, ts.sink_count) == 1) call_writer(cx, ts, ts.sink_count);
}

// A note of the operation (a normal-tone detail line and a note of its
// outcome), posted once however many runs see its cause.
void note_once(Context& cx, bool& noted, const std::string& text) {
  if (noted) return;
  noted = true;
  cx.fe->fe_note(text, Tone::normal);
  cx.outcome.note(text);
}

std::string offset_text(int32_t ofst) {
  return ofst < 0 ? "-" + lx(static_cast<int32_t>(-int64_t{ofst})) : lx(ofst);
}

// What the operation's rules let pass of the data its sink could not place:
// beyond the part, FFh alone is what a blank part holds there (with any other
// byte among them they are all data the part does not hold); below sink
// address 0, what a Read or a Copy drops as its offset asks.
void settle_sink_limits(Context& cx) {
  TransferReport& rep = cx.media.report;
  const SinkRules& rules = cx.media.sink_rules;
  if (rep.sink_dropped > 0 && rep.sink_ff_dropped == rep.sink_dropped && !rules.ff_beyond_fails) {
    rep.sink_ff_first = rep.sink_first;
    rep.sink_dropped = 0;
  } else {
    rep.sink_ff_dropped = 0;
  }
  rep.below_asked = rep.below_dropped > 0 && !rules.below_fails;
}

// Data that a limit of a medium or of the part cut off, and a run that had no
// data in its window, are failures the operator must hear of: posted as
// details (they are not texts of the system) and recorded as causes of the
// operation's failure. True when any was found. What the operation's rules
// let pass (data below the sink that a Read or a Copy drops as its offset
// asks, FFh beyond the part) is a note.
bool report_lost_data(Context& cx) {
  TransferReport& rep = cx.media.report;
  const JobParams& job = cx.job;
  Outcome& o = cx.outcome;
  SinkRules& rules = cx.media.sink_rules;
  bool lost = false;
  settle_sink_limits(cx);
  if (rep.sink_dropped > 0) {
    cx.fe->fe_note(strf("Data dropped: %lld bytes beyond the last address %s of the sink, the "
                        "first from source address %s",
                        static_cast<long long>(rep.sink_dropped), lx(job.Maxad1b_wt).c_str(),
                        lx(rep.sink_first).c_str()),
                   Tone::alert);
    o.fail(Cause::sink_dropped,
           strf("%lld bytes of data dropped beyond the end of the sink, the first from source "
                "address %s",
                static_cast<long long>(rep.sink_dropped), lx(rep.sink_first).c_str()),
           rep.sink_first);
    lost = true;
  }
  if (rep.sink_ff_dropped > 0) {
    note_once(cx, rules.ff_beyond_noted,
              strf("Left out: %lld bytes FFh beyond the last address %s of the part, the first "
                   "from source address %s; a blank part holds FFh there",
                   static_cast<long long>(rep.sink_ff_dropped), lx(job.Maxad1b_wt).c_str(),
                   lx(rep.sink_ff_first).c_str()));
  }
  if (rep.below_asked) {
    note_once(cx, rules.below_noted,
              strf("Left out as the write offset %s asks: %lld bytes below the first address 0 "
                   "of the sink, the first from source address %s",
                   offset_text(job.ofst_wt).c_str(), static_cast<long long>(rep.below_dropped),
                   lx(rep.below_first).c_str()));
  } else if (rep.below_dropped > 0) {
    cx.fe->fe_note(strf("Data dropped: %lld bytes below the first address 0 of the sink (write "
                        "offset %s), the first from source address %s",
                        static_cast<long long>(rep.below_dropped), offset_text(job.ofst_wt).c_str(),
                        lx(rep.below_first).c_str()),
                   Tone::alert);
    o.fail(Cause::below_sink,
           strf("%lld bytes of data dropped below sink address 0 (write offset %s), the first "
                "from source address %s",
                static_cast<long long>(rep.below_dropped), offset_text(job.ofst_wt).c_str(),
                lx(rep.below_first).c_str()),
           rep.below_first);
    lost = true;
  }
  if (rep.source_dropped > 0) {
    cx.fe->fe_note(
        strf("Data dropped: %lld bytes%s beyond the last address %s of the read "
             "medium, the first at address %s",
             static_cast<long long>(rep.source_dropped), rep.source_more ? " or more" : "",
             lx(job.maxad1b).c_str(), lx(rep.source_first).c_str()),
        Tone::alert);
    o.fail(Cause::source_dropped,
           strf("%lld bytes%s of data dropped beyond the limit of the source medium, the first "
                "at address %s",
                static_cast<long long>(rep.source_dropped), rep.source_more ? " or more" : "",
                lx(rep.source_first).c_str()),
           rep.source_first);
    lost = true;
  }
  if (rep.space_dropped > 0) {
    cx.fe->fe_note(
        strf("Data dropped: %lld bytes beyond the last address ffffffff of the address "
             "space, the first in line %lld of the read file",
             static_cast<long long>(rep.space_dropped), static_cast<long long>(rep.space_line)),
        Tone::alert);
    o.fail(Cause::beyond_space,
           strf("%lld bytes of records past address ffffffff dropped, the first in line %lld",
                static_cast<long long>(rep.space_dropped), static_cast<long long>(rep.space_line)));
    lost = true;
  }
  if (rep.unplaced > 0) {
    const std::string text = strf(
        "Data not written: %lld bytes for addresses below the end of the write file, which "
        "cannot go back to them, the first at address %s",
        static_cast<long long>(rep.unplaced), lx(rep.unplaced_first).c_str());
    cx.outcome.fail(Cause::unplaceable, text, rep.unplaced_first);
    cx.fe->fe_note(text, Tone::alert);
    lost = true;
  }
  if (rep.unknown_records > 0) {
    cx.fe->fe_note(strf("%lld %s of a type that the format does not define %s skipped: data may "
                        "be lost",
                        static_cast<long long>(rep.unknown_records),
                        rep.unknown_records == 1 ? "record" : "records",
                        rep.unknown_records == 1 ? "was" : "were"),
                   Tone::alert);
    o.fail(Cause::unknown_records, strf("%lld %s of a type the format does not define",
                                        static_cast<long long>(rep.unknown_records),
                                        rep.unknown_records == 1 ? "record" : "records"));
    lost = true;
  }
  if (rep.not_records > 0) {
    cx.fe->fe_note(
        strf("%lld %s of the read file %s: a record may be lost",
             static_cast<long long>(rep.not_records), rep.not_records == 1 ? "line" : "lines",
             rep.not_records == 1 ? "is not a record" : "are not records"),
        Tone::alert);
    o.fail(Cause::not_records,
           strf("%lld %s of the read file %s", static_cast<long long>(rep.not_records),
                rep.not_records == 1 ? "line" : "lines",
                rep.not_records == 1 ? "is not a record" : "are not records"));
    lost = true;
  }
  if (rep.in_window == 0) {
    cx.fe->fe_note("No data in the window", Tone::alert);
    o.fail(Cause::no_data, "no data in the window");
    lost = true;
  }
  return lost;
}

// The figures of the report are those of what a write file holds: where
// its writer put bytes in place or the file failed, the writer takes them
// from the file; else a file that failed holds less than its writer took,
// the latest marks say how much. Once per run.
void settle_file_sink(Context& cx) {
  TransferState& ts = run_state(cx);
  const MediaFile& out = cx.media.write_file;
  if (ts.sink_settled || !out.is_open()) return;
  ts.sink_settled = true;
  if (ts.settle_sink != nullptr && ts.settle_sink(cx)) return;
  if (out.failed()) ts.file_marks.keep_what_the_file_holds(cx.media.report, out);
}

// A run that stopped early: the outcome records why.
int stopped(Context& cx) {
  settle_file_sink(cx);
  settle_sink_limits(cx);
  record_run(cx, RunEnd::stopped);
  return -1;
}

// The operator asked to stop (Ctrl-C, SIGTERM, SIGHUP): a writer that holds
// units back hands them on, and the run stops.
int stopped_by_request(Context& cx, TransferState& ts) {
  cx.media.report.interrupted = true;
  if (ts.on_stop != nullptr) ts.on_stop(cx);
  return stopped(cx);
}

[[noreturn]] void gibs_failure(Context& cx) {
  cx.console->write("******************************* \n");
  cx.console->write("gibs error al.c \n");
  cx.console->write("******************************* \n");
  program_exit(1);
}

}  // namespace

void mark_file_sink(Context& cx, TransferState& ts) {
  const MediaFile& f = cx.media.write_file;
  if (!f.is_open()) return;
  // A writer that takes its figures from the file itself needs no marks.
  if (ts.settle_sink != nullptr && f.can_seek()) return;
  ts.file_marks.after_call(cx.media.report, f);
}

int16_t page_write_code(const Context& cx) { return cx.rules().page_write_code; }

void feed_units(Context& cx, TransferState& ts, const uint8_t* p, int n) {
  constexpr int kPiece = 128;  // well inside the rings' room, as a reader call
  for (int at = 0; at < n; at += kPiece) {
    const int k = std::min(kPiece, n - at);
    ts.pending = 0;
    ts.new_start = (ts.q_head + ts.q_count) & kRingMask;
    ts.push_bytes(p + at, k);
    ts.q_count = static_cast<int16_t>(ts.q_count + ts.pending);
    ts.pending = 0;
    convert_and_write(cx, ts);
  }
}

void gibs(Context& cx) {
  TransferState& ts = run_state(cx);
  const JobParams& job = cx.job;
  int64_t gap = int64_t{ts.src_adrs} - ts.q_base - ts.q_count;
  int64_t remain = int64_t{job.total_ad_n} - ts.src_adrs;
  ts.remain = remain > INT32_MAX ? INT32_MAX : static_cast<int32_t>(remain);
  if (gap >= 0 && gap < job.elmnt_rd && ts.remain > 0) {
    if (ts.pending != 0 || ts.q_base >= job.total_ad_n) gibs_failure(cx);
    for (int64_t i = 0; i < gap; ++i) {
      ts.src_q[(ts.q_head + ts.q_count) & kRingMask] = -1;
      ++ts.q_count;
    }
    ts.pending = 0;
    ts.new_start = (ts.q_head + ts.q_count) & kRingMask;
    return;
  }
  pad(job, ts);
  ts.pending = 0;
  ts.new_start = (ts.q_head + ts.q_count) & kRingMask;
  if (ts.src_adrs >= 0 && ts.remain > 0) {
    int k = (ts.src_adrs & 0xFF) & job.elmnt_rd_msk;
    for (int i = 0; i < k; ++i) ts.push(-1);
    ts.src_adrs -= k;
  }
  ts.new_segment = true;
}

int transfer(Context& cx) {
  JobParams& job = cx.job;
  if (!cx.media.dry_run) {
    post(cx,
         {strf("Maxad1b_wt = %lx ",
               static_cast<unsigned long>(static_cast<uint32_t>(job.Maxad1b_wt))),
          ""},
         Tone::normal);
  }
  // The element sizes are 1, 2 or 4 (derive_alignment refuses others): the
  // position inside an element is taken with elmnt_rd_msk as a bit mask.
  auto size_ok = [](int16_t v) { return v == 1 || v == 2 || v == 4; };
  if (cx.media.reader == nullptr || cx.media.writer == nullptr || !size_ok(job.elmnt_rd) ||
      !size_ok(job.elmnt_wt) || job.elmnt_rd_msk != job.elmnt_rd - 1) {
    record_run(cx, RunEnd::not_started);
    return -1;
  }
  TransferState ts;
  RunLink link(cx, ts);
  TransferReport& rep = cx.media.report;
  rep = TransferReport{};
  if (cx.port != nullptr) rep.board_start_ns = cx.port->device_time_ns();
  TransferProgress progress(cx);
  job.err_count = 0;
  ts.src_adrs = -job.top_adrs;
  ts.wt_adrs = job.ofst_wt;
  if (job.write_fmt == page_write_code(cx)) {
    ts.block_size = 64;
    ts.block_mask = 63;
  }

  SpanPath span(cx, ts);
  do {
    if (span.round()) {
      if (job.err_count > 1) return stopped(cx);
      if (interrupted(cx)) return stopped_by_request(cx, ts);
      progress.update();
      continue;
    }
    ts.new_segment = false;
    const ReadStatus r = cx.media.reader(cx);
    if (r == ReadStatus::read_error || r == ReadStatus::checksum_error) {
      if (ts.on_stop != nullptr) ts.on_stop(cx);
      settle_file_sink(cx);
      settle_sink_limits(cx);
      record_run(cx, RunEnd::source_error);
      return -1;
    }
    if (!ts.new_segment) {
      ts.q_count = static_cast<int16_t>(ts.q_count + ts.pending);
      ts.pending = 0;
      if (ts.end_of_data) pad(job, ts);
    }
    convert_and_write(cx, ts);
    if (ts.new_segment) {
      if (ts.sink_count > 0) flush_sink(cx, ts);
      if (ts.src_adrs >= 0 && ts.pending > 0) {
        ts.q_count = ts.pending;
        ts.pending = 0;
        ts.q_head = ts.new_start;
        ts.q_base = ts.src_adrs;
        ts.wt_adrs = static_cast<int32_t>(
            static_cast<uint32_t>(int64_t{ts.q_base / job.elmnt_rd} * job.elmnt_wt + job.ofst_wt));
        if (ts.end_of_data) pad(job, ts);
      }
      convert_and_write(cx, ts);
    }
    if (job.err_count > 1) return stopped(cx);
    // Between two reader calls, hence between two device addresses.
    if (interrupted(cx)) return stopped_by_request(cx, ts);
    progress.update();
  } while (!ts.end_of_data);
  if (interrupted(cx)) return stopped_by_request(cx, ts);

  ts.final_call = true;
  flush_sink(cx, ts);
  settle_file_sink(cx);
  // A second failure in the last, partial block stops the run as well: the
  // addresses after it were never programmed or compared.
  if (job.err_count > 1) return stopped(cx);
  rep.completed = true;
  // A file sink that failed to write (a full disk) has ended the run through
  // end-of-data; its status must not read as a completed copy. Nor may one
  // failed address or difference, or data that never reached the sink.
  const MediaFile& out = cx.media.write_file;
  const bool lost = report_lost_data(cx);
  rep.failed = lost || job.err_count > 0 || (out.is_open() && out.failed());
  record_run(cx, RunEnd::complete);
  return 0;
}

}  // namespace rw

// The installed source and sink callbacks, the job's read and write files and
// the link to the engine state of the transfer in progress.
#pragma once

#include <cstdint>

#include "core/base/state/blank_map.h"
#include "core/base/state/compare_log.h"
#include "core/base/state/media_file.h"
#include "core/base/state/serial_number.h"
#include "core/base/state/transfer_report.h"

namespace rw {

struct Context;
struct TransferState;

// What a reader call ends with; the numbers are the readers' own.
enum class ReadStatus : int16_t {
  skipped = -1,         // a bad record was skipped: the run goes on as after more
  more = 20,            // more data may follow
  end = 21,             // end of data
  read_error = 30,      // the medium could not be read
  checksum_error = 31,  // a record failed its checksum
};

// A source medium: appends the units of one chunk or record to the engine's
// source queue and tells how the call ended.
using MediaReader = ReadStatus (*)(Context& cx);
// A sink medium: takes n units from the engine's sink queue. 0 done, -1
// failed, 1 took only part and wants to be called again.
using MediaWriter = int16_t (*)(Context& cx, int16_t n);
// A writer of spans (core/transfer/media/span_media.h, SpanWriter).
using BulkWriter = int (*)(Context& cx, const uint8_t* p, int n);

// What the runs of an operation make of data that the sink cannot place.
// The operation sets them for as long as it lasts (SinkRulesScope,
// op_steps.h); outside an operation they are the strict ones below.
struct SinkRules {
  // Data a negative offset puts below sink address 0 fails the run: the part
  // would not hold, or a verify not compare, the whole image. A Read or a
  // Copy drops it as its offset asks, with a note.
  bool below_fails = true;
  // FFh beyond the sink's last address fails the run like any other data. A
  // sink that is the part (a Write, a Verify against the part) leaves it out
  // with a note: a blank part holds FFh there.
  bool ff_beyond_fails = true;
  // The notes of the operation, each posted once however many runs it makes.
  bool below_noted = false;
  bool ff_beyond_noted = false;
};

// How the span path turns hex digits into bytes and back: a byte at a time
// through the 256-entry tables (the reference), sixteen at a time in SSE2
// words (every x86-64 has them), or with the 32 digits of sixteen bytes in
// one AVX2 word (only where the processor has AVX2).
enum class HexPath : uint8_t { scalar, sse2, avx2 };

struct MediaState {
  MediaReader reader = nullptr;
  MediaWriter writer = nullptr;
  MediaFile read_file;
  MediaFile write_file;
  // The engine state of the transfer in progress; null between transfers.
  TransferState* run = nullptr;
  // What the last run did (transfer_report.h).
  TransferReport report;
  // The name of the pass the next run is, in the operation's outcome
  // ("program", "verify", "read", "copy" ...).
  const char* pass = "transfer";
  // The total address number the operator asked for before clip_window cut
  // it at the source's end; -1 when no window check preceded the run. Data
  // beyond the cut but inside this window is dropped unasked.
  int64_t asked_total = -1;
  // The data units the run will move, counted by a check pass over the same
  // source and window before it (the Write's); -1 when none counted them.
  // The progress line gives its share of them.
  int64_t expected_units = -1;
  SinkRules sink_rules;
  // "Interrupted" has been posted (once, however many steps see the request).
  bool interrupt_noted = false;
  // A run that only checks (the Write's passes before programming): it posts
  // none of the messages of a run.
  bool dry_run = false;
  // The span writer of a check pass's own writer (one outside the media
  // registry: the dry run's), taken while dry_run is set; null: none.
  BulkWriter check_span_writer = nullptr;
  // The Write's check before programming: which bytes the part read as FFh.
  BlankMap blank;
  // What the compares of a Write or a Verify saw, for the diagnosis of its
  // differences; off outside them.
  CompareLog compare;
  // After a failed Write or Verify, one more read of the window against the
  // image for that diagnosis (--diagnose, ROMW_DIAGNOSE=1); off: the
  // diagnosis reads nothing beyond what the operation read.
  bool diagnose_read = false;
  // Runs of data may move as spans of bytes past the rings (span_path.h);
  // off, every unit takes the unit path (the tests compare the two).
  bool span_path = true;
  // The part's serial number; laid over the units that reach the sink while
  // serial_on is set (the runs of a Write).
  SerialNumber serial;
  bool serial_on = false;
  // The digits' path on the span path (ROMW_HEX_PATH forces one; the tests
  // run every one).
  HexPath hex_path = HexPath::sse2;
};

}  // namespace rw

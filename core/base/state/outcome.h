// The outcome of one operation: every reason it failed (each once, with its
// words and the first address concerned), the notes a run leaves without
// failing, the figures of its passes (the source read, the data the sink
// holds, what a verify read back from the part) and what happened at the
// board. The operation owns it (cx.outcome, cleared when the command loop
// starts an operation) and fills it where each cause happens; every report
// reads it: whether the write file takes its name or is kept aside as
// NAME.partial, romwriter_tty's status with and without --batch, the Result
// line, the job log record, the summary and romwriter's message window.
// None of them compares exit codes or derives one report from another.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/state/checksums.h"

namespace rw {

// Why an operation failed. The kinds group the causes the way the two
// status tables do: a refused parameter is a usage error (nothing was
// tried), everything else a failure.
enum class Cause : uint8_t {
  // The job never started: an option or parameter refused or missing, a
  // window that does not fit, an address beyond the part ("Address over").
  refused_parameter,
  // Files.
  read_file_not_opened,
  write_file_not_opened,
  write_file_failed,  // the write file could not be written (full disk, EFBIG, /dev/full)
  output_failed,      // standard output could not be written, flushed or closed
  // The source.
  source_error,     // a read or checksum error, a record cut short, a missing end record
  not_records,      // lines of a text file that are not records
  unknown_records,  // records of a type the format does not define
  beyond_space,     // bytes of records past address FFFFFFFFh
  source_dropped,   // data cut off by the source medium's limit
  sink_dropped,     // data beyond the sink's last address
  below_sink,       // data a negative offset put below sink address 0 (Write, Verify)
  unplaceable,      // units a sink that cannot seek could not take in place
  no_data,          // no data in the window
  // The part and the board.
  not_blank,          // a Write refused before programming: the part holds 0 where 1 is wanted
  failed_address,     // the programming could not set a byte ("Can't writed")
  verify_difference,  // the part differs from the source
  not_erased,         // the erase check found programmed bytes
  erase_failed,       // a chip erase failed, or the part cannot be erased here
  voltage_undefined,  // VC.CFG lacks a voltage the device names: the board was not powered
  board_no_answer,    // the board timer does not answer
  board_rule,         // a rule of the part broken on the simulated board
  part_image,         // the simulated part's image holds another part or could not be written,
                      // or a socket fault of the settings does not fit the part
  no_method,          // no programming method for this device on this board
  interrupted,        // Ctrl-C, SIGTERM, SIGHUP
  compare_failed,     // the compare could not be made (the board or the buffer did not answer)
  part_ranges,    // a supply or the pulse width outside the part's data sheet: the board was not
                  // powered
  out_of_memory,  // the host refused memory in the middle of the operation
};

struct Failure {
  Cause cause;
  std::string reason;            // in words, as the Result line gives it
  std::optional<int64_t> first;  // the first address concerned, where there is one
};

// The data of one pass: how many bytes, their lowest and highest address,
// their sums. For a file sink, the bytes the file holds (whole records of a
// text file), never more than it got.
struct Figures {
  int64_t bytes = 0;
  int32_t low = 0;
  int32_t high = -1;
  DataChecksums sums;
};

struct PassOutcome {
  std::string pass;  // "program", "verify", "read", "copy", "dry-run", "source check", "part check"
  bool check = false;                // a pass that only checks, before anything is programmed
  Figures sink;                      // the data the sink took and holds
  std::optional<Figures> part_read;  // a verify: what it read back from the part (or the buffer)
  std::optional<FileFigures> file;   // the read file as the pass read it, whole
  int64_t failed_units = 0;          // failed addresses or verify differences counted
  int32_t failed_first = 0;
  int64_t dropped = 0;          // data units a limit cut off
  int64_t not_pulsed = 0;       // bytes already FFh that got no pulse
  int64_t board_start_ns = -1;  // the board's clock when the pass began; -1 unknown
  bool completed = false;       // the engine made its final writer call
};

class Outcome {
 public:
  // Records a cause; a cause already recorded keeps its first reason and
  // address (each cause once).
  void fail(Cause cause, std::string reason, std::optional<int64_t> first = std::nullopt) {
    for (const Failure& f : failures_)
      if (f.cause == cause) return;
    failures_.push_back({cause, std::move(reason), first});
  }
  // A note the run leaves without failing ("the lower half dropped below
  // sink address 0, as asked").
  void note(std::string text) { notes_.push_back(std::move(text)); }

  bool failed() const { return !failures_.empty(); }
  bool has(Cause c) const {
    for (const Failure& f : failures_)
      if (f.cause == c) return true;
    return false;
  }
  // Nothing was tried: only refused parameters.
  bool usage_error() const {
    if (failures_.empty()) return false;
    for (const Failure& f : failures_)
      if (f.cause != Cause::refused_parameter) return false;
    return true;
  }
  const std::vector<Failure>& failures() const { return failures_; }
  const std::vector<std::string>& notes() const { return notes_; }

  std::vector<PassOutcome> passes;
  bool transfer_ran = false;  // a transfer ran (to its end or not)
  bool powered = false;       // the board was powered for the part
  bool reached_part = false;  // a programming pulse or a write reached the part
  bool cancelled = false;     // No at the confirmation: nothing was done
  // The first alert line posted for the operation (or by the options before
  // the first one), without its line end: the words of a refused parameter.
  std::string first_alert;

 private:
  std::vector<Failure> failures_;
  std::vector<std::string> notes_;
};

}  // namespace rw

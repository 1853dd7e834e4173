// What one run of the transfer engine did with the data: how much reached the
// sink (with its checksums), what a limit of a medium or of the part cut off,
// and how the run ended. Kept in cx.media.report from the start of a run until
// the next one starts; the operation sequences read it afterwards.
#pragma once

#include <cstdint>

#include "core/base/state/checksums.h"

namespace rw {

struct TransferReport {
  // Which bytes of the serial number (bit k: byte k) reached the writer.
  uint32_t serial_placed = 0;
  int64_t data_bytes = 0;    // data units (not holes) the writer took; a file: those it holds
  int64_t in_window = 0;     // data units that came out of the window at all
  int64_t sink_dropped = 0;  // data units beyond the sink's last address, which fail the run
  int32_t sink_first = 0;    // source byte address of the first of them
  // Units beyond the last address of a sink that is the part (a Write, a
  // Verify against it) that are all FFh, counted apart from sink_dropped
  // once the run has ended, however it ended: a blank part holds FFh there,
  // so they are left out without failing the run. (While it runs: the FFh
  // among sink_dropped.)
  int64_t sink_ff_dropped = 0;
  int32_t sink_ff_first = 0;    // source byte address of the first of them
  int64_t source_dropped = 0;   // data units cut off by the source medium's limit
  int32_t source_first = 0;     // byte address of the first of them
  bool source_more = false;     // the read file went on past them (a stream: not counted whole)
  int64_t space_dropped = 0;    // data bytes of records that reach past address FFFFFFFFh
  int64_t space_line = 0;       // the line of the first such record
  int64_t below_dropped = 0;    // data units a negative offset put below sink address 0
  int32_t below_first = 0;      // source byte address of the first of them
  bool below_asked = false;     // they were dropped as the offset asks (a Read, a Copy): no loss
  int64_t unplaced = 0;         // data units below the end of a write file that cannot seek back
  int32_t unplaced_first = 0;   // sink address of the first of them
  int64_t not_records = 0;      // lines of a text read file that were no record
  int64_t unknown_records = 0;  // records of a type the reader does not know (skipped)
  int32_t sink_low = 0;         // lowest and highest sink address the writer took
  int32_t sink_high = -1;
  DataChecksums sums;
  // A verify: the bytes it read back from the part (or the buffer) where the
  // source had data, in sink order, and their sums.
  bool verified = false;
  int64_t part_bytes = 0;
  DataChecksums part_sums;
  int64_t failed_units = 0;     // failed addresses and verify differences counted
  int32_t failed_first = 0;     // sink address of the first of them
  int64_t ff_units = 0;         // the dry run: data units of FFh, which need no programming
  int64_t span_bytes = 0;       // data units among them that moved as spans (the bulk path)
  int64_t not_blank = 0;        // the blank check: bytes the part cannot take
  int32_t not_blank_first = 0;  // device byte address of the first
  int64_t not_pulsed = 0;       // bytes the device writer gave no pulse: FFh on a blank part
  int64_t board_start_ns = -1;  // the board's time when the run began; -1: it cannot tell
  bool completed = false;       // the engine made its final writer call
  bool interrupted = false;     // an interrupt request stopped the run
  // A run that ended with its final call and yet left something undone:
  // a counted failure, dropped data, a line that was no record, or no data
  // at all.
  bool failed = false;
};

}  // namespace rw

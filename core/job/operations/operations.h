// The nine operations the command loop runs (Write, Read, Erase check, Erase
// rom, Verify, Copy, Write 1 address, Read 1 address, Memory erase) and the
// two steps they share: the window check and the end of a job.
//
// Every sequence runs in the same order: its questions (each skipped once
// job_error is -1), the window check, the "Exit" check, the confirmation,
// opening the files, installing media and powering the board, the run, and
// close_job. Results: 0 done or cancelled, -1 failed; the command loop does
// not look at them.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/state/prog_class.h"

namespace rw {

struct Context;

int cmd_write(Context& cx);        // W: program the device, then "All address verify"
int cmd_read(Context& cx);         // R: device -> write medium
int cmd_erase_check(Context& cx);  // E: the window of the device reads FFh?
int cmd_erase_rom(Context& cx);    // RE: chip erase of the electrically erasable parts
int cmd_verify(Context& cx);       // V: read medium against device or buffer
int cmd_copy(Context& cx);         // C: read medium -> write medium, board untouched
int cmd_write1(Context& cx);       // WR: program one device address
int cmd_read1(Context& cx);        // RR: read one device address
int cmd_mem_erase(Context& cx);    // ME: fill a window of the buffer with d0

// Why Erase rom erased nothing on a part of class c, for the detail line
// after its run: a UV-EPROM or OTP part is erased outside the programmer, any
// other part has no erase method here.
std::string erase_rom_refusal(ProgClass c);

// The pass of a Write before the board is powered: the whole read medium
// through the engine, with the job's window and alignment, into a sink that
// keeps nothing. 0 when it is good: no read or checksum error, an end
// record, no data cut off by a limit and some data in the window; otherwise
// the reason has been posted. A device source is not checked (0).
int write_source_check(Context& cx);

// What the window of an operation is taken from, for its words: the job's
// read medium, or (a Read, an Erase check, a Memory erase) the part or the
// buffer whatever that medium is.
enum class WindowSource { read_medium, part, buffer };

// Checks the window top_adrs/total_ad_n against the source limit maxad1b:
// rounds total_ad_n up to whole read elements, then cuts it at the end of the
// source (total_ad_n keeps the new value). Returns the end of the window
// (exclusive), or -1 with job_error set after "Top address over". A count the
// operator gave (not "everything") that runs past the end is cut with a note
// saying where the source ends, unless the front end refuses the window (batch
// mode, the window from long options): then -1 with job_error set.
int32_t clip_window(Context& cx, WindowSource source = WindowSource::read_medium);

// Closes the files the operation opened and powers the board down.
void close_job(Context& cx);

}  // namespace rw

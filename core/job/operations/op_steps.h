// Small steps shared by the operation sequences: their two-program texts,
// the "Exit" path, the confirmation and the device limits.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/services/front_end.h"
#include "core/base/services/message.h"
#include "core/base/state/exit_status.h"
#include "core/base/state/job_params.h"
#include "core/base/state/media_state.h"

namespace rw {

struct Context;

// fe_confirm with the program's own confirmation text (printed without a
// line end: the answer follows it).
bool op_confirm(Context& cx, const Message& text);

// "Exit" as an alert (romwriter_tty: "Exit error input \n"); the job did
// not start (job_error). Returns -1.
int op_exit(Context& cx);

// True when the current device can be programmed: the EEPROM classes 6 and 7
// always, the others only with a programming routine installed (a class 5 row
// has none of its own and uses the one installed before it). Otherwise
// reports it and returns false.
bool device_writable(Context& cx);

// A transfer needs whole read and write elements: without an alignment (an
// empty -L leaves none set) it reports "Alignmnt input error" and sets
// job_error. Does nothing once job_error is -1.
void check_alignment(Context& cx);

// Runs the transfer as the operation's pass `pass` ("program", "verify",
// "read", "copy") and, when it was cut short (a reader error, too many
// failures, a file that could not be written, an interrupt), says so with
// `stopped` as a detail line. The write file takes its name only when the
// operation's outcome holds no failure; otherwise the old file stays and
// what was written is kept aside. Ends with the run's summary as a detail
// line. Returns 0 when the run ended with nothing failed, else -1.
int run_transfer(Context& cx, const char* pass, const Message& stopped);

// The window of the job in the summary's words: "window 100-1ff", "empty
// window", "window everything from 0" (a window that reaches the end of
// the address space, 40000000h).
std::string window_text(const JobParams& j);

// The summary of the operation's last pass (its outcome): the data bytes
// the sink holds, the window, their sum-16 and CRC-32 (the figures a
// build's checksum is compared with), and for a verify the sums of what it
// read back. In a message window one line: the byte count and the sums.
std::string transfer_summary(const Context& cx);

// After an operation that an interrupt request stopped: "Interrupted", and
// the interrupt as a cause of its failure. True when it was stopped so.
bool note_interrupt(Context& cx);

// The sink rules of an operation's runs (media_state.h), in force from here
// to the end of the scope; the strict ones afterwards, however it ends.
class SinkRulesScope {
 public:
  SinkRulesScope(Context& cx, SinkRules rules);
  ~SinkRulesScope();
  SinkRulesScope(const SinkRulesScope&) = delete;
  SinkRulesScope& operator=(const SinkRulesScope&) = delete;

 private:
  Context& cx_;
};

// The job's write medium bound again when the scope ends: a Write's and a
// Verify's runs install sinks of their own. Not after a read file that did
// not open (skip()), where binding could only add a second message.
class WriteMediumRebind {
 public:
  explicit WriteMediumRebind(Context& cx) : cx_(cx) {}
  ~WriteMediumRebind();
  WriteMediumRebind(const WriteMediumRebind&) = delete;
  WriteMediumRebind& operator=(const WriteMediumRebind&) = delete;
  void skip() { skip_ = true; }

 private:
  Context& cx_;
  bool skip_ = false;
};

// The rules of the operations: a Read and a Copy drop data below the sink as
// their offset asks; a Write and a Verify against the part leave out FFh
// beyond the part.
inline constexpr SinkRules kReadRules{.below_fails = false};
inline constexpr SinkRules kPartRules{.ff_beyond_fails = false};

}  // namespace rw

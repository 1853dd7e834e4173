// What one operation of a run did, as the result line and the job log tell
// it: the job's parameters, and what the operation's outcome (outcome.h)
// holds: each pass's figures, the board's problems, the result and its
// reasons in words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/state/outcome.h"

namespace rw {

struct Context;

struct JobFile {
  std::string role;     // "read" or "write"
  std::string name;     // as the job holds it
  std::string format;   // "ihex", "bin" ... or the medium's name ("Memory", "Rom")
  bool is_file = true;  // false: the buffer, the part, a verify sink or the hex dump
};

struct BoardProblemRecord {
  std::string line;
  bool fails = false;
};

struct JobRecord {
  std::string time;  // UTC, ISO 8601
  std::string run;   // the invocation's id, version and host (run_stamp.h)
  std::string version;
  std::string host;
  int part = 1;             // the part of the run: 1, 2 ...
  bool has_serial = false;  // --serial: the part's number
  uint32_t serial = 0;
  std::string start;  // UTC, ISO 8601 with milliseconds
  std::string end;
  std::string program;    // "romwriter_tty", "romwriter"
  std::string exec_mode;  // "W", "R" ...
  std::string operation;  // "Write", "Read" ...
  std::string device;     // the current device's name, blanks cut
  bool uses_device = false;
  std::vector<JobFile> files;
  bool has_window = false;  // the operation takes a window of the source (W R V C)
  int32_t top = 0;
  int32_t total = 0;  // 0: not known yet (the job ended before it)
  int32_t offset = 0;
  std::string alignment;            // the six digits
  std::string alignment_mode;       // its letter ("A", "G2"); empty where none names it
  int lanes = 0;                    // the lanes the mode picks among; 0: none
  std::vector<PassOutcome> passes;  // the transfers (the check passes not among them)
  std::vector<BoardProblemRecord> problems;
  double device_time_s = -1;  // -1: no board time known
  bool dry_run = false;
  bool ok = false;
  int status = 0;          // the part's status as batch mode gives it: 0 OK, 1 failed, 2 usage
  bool cancelled = false;  // refused at its confirmation: nothing was done
  std::vector<std::string> reasons;  // why it failed, in words
  std::vector<std::string> notes;    // what it left out as asked, without failing
};

// The operation's name in words for exec_mode ("Write", "Blank check" ...).
std::string operation_words(const std::string& exec_mode);

// The window in plain figures, first and last source address and its size:
// "0-7fff (32768 bytes)", so that a count read otherwise than meant (decimal
// typed for hexadecimal) shows at once; "everything from 0" for a window
// that runs to the end of the address space (to the end of the source).
std::string window_figures(int32_t top, int32_t total);

// The line that ends every job on standard error:
// "Result: Write, file FW.HEX (ihex), device 27C256, window 0-7fff (32768
// bytes): OK" or
// "...: FAILED: 2 verify differences, the first at address 1f0", or
// "...: CANCELLED" after a No at the confirmation. A mode that picks a lane
// names it after the device: "..., device 27C256, lane G2 of 4: OK".
std::string result_line(const JobRecord& record);

}  // namespace rw

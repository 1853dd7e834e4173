// What names one run of the program in its job log: an id for this
// invocation, the program's version and the host it ran on; and the wall
// clock times of the records, in ISO 8601 with milliseconds.
#pragma once

#include <cstdint>
#include <string>

namespace rw {

struct RunStamp {
  std::string run;      // unique enough to tell the runs of a line apart
  std::string version;  // "1.0.0", with "+commit" where the build knew it
  std::string host;     // the machine's name
};

// The stamp of this invocation, made from the wall clock (unix_ms), the
// process id and the host name.
RunStamp run_stamp(int64_t unix_ms);

// Milliseconds since 1970 on the system clock.
int64_t wall_clock_ms();

// "2026-12-21T13:39:46.123Z".
std::string iso_time_ms(int64_t unix_ms);

}  // namespace rw

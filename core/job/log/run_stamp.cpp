/*
 * Names a run by time, process id and host, and turns wall clock milliseconds into UTC text.
 */
#include "core/job/log/run_stamp.h"

#include <unistd.h>

#include <chrono>
#include <ctime>

#include "core/base/text/strf.h"
#include "core/job/version_info.h"

namespace rw {

RunStamp run_stamp(int64_t unix_ms) {
  RunStamp s;
  // One byte more than gethostname may fill, so a name cut short still ends in a zero.
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  s.host = host;
  s.version = std::string(project_version());
  if (!build_commit().empty()) s.version += "+" + std::string(build_commit());
  // Both in hexadecimal: 1000 ms and process 255 give "3e8-ff".
  s.run = strf("%llx-%lx", static_cast<unsigned long long>(unix_ms),
               static_cast<unsigned long>(::getpid()));
  return s;
}

int64_t wall_clock_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string iso_time_ms(int64_t unix_ms) {
  // Keeps the remainder from 0 to 999 before 1970 too: -1 gives 999, and the seconds become -1.
  const int64_t ms = ((unix_ms % 1000) + 1000) % 1000;
  const std::time_t t = static_cast<std::time_t>((unix_ms - ms) / 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  return strf("%s.%03dZ", text, static_cast<int>(ms));
}

}  // namespace rw

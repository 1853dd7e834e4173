/*
 * Parses the fault setting and counts write steps until the chosen one is reached.
 */
#include "platform/write_faults.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

namespace rw {

std::unique_ptr<WriteFaults> WriteFaults::from_environment() {
  const char* v = std::getenv(kWriteFaultEnvironment);
  if (v == nullptr) return nullptr;
  const std::string text(v);
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return nullptr;
  const std::string what = text.substr(0, colon);
  char* end = nullptr;
  const long step = std::strtol(text.c_str() + colon + 1, &end, 10);
  // Both a missing number and trailing text are refused: "kill:" and "fail:3x" give null, as does
  // step 0.
  if (end == text.c_str() + colon + 1 || *end != '\0' || step < 1) return nullptr;
  if (what == "kill") return std::make_unique<WriteFaults>(Action::kill, step);
  if (what == "fail") return std::make_unique<WriteFaults>(Action::fail, step);
  return nullptr;
}

int WriteFaults::before_step(WriteStep) {
  // The count keeps rising after the match, so one step at most is hit: with fail:3, calls 1 and 2
  // return 0, call 3 returns ENOSPC and call 4 returns 0.
  if (++seen_ != step_) return 0;
  if (action_ == Action::kill) std::raise(SIGKILL);
  return ENOSPC;
}

}  // namespace rw

// A test aid: ROMW_WRITE_FAULT stops or fails the program at one step of
// the file replacements (core/base/files), counted from 1 over the whole
// run: each write, each sync and each rename is a step.
//
//   kill:K   the process ends by SIGKILL just before step K (a power cut)
//   fail:K   step K fails as on a full disk (ENOSPC); the others run
#pragma once

#include <memory>

#include "core/base/files/write_seam.h"

namespace rw {

inline constexpr const char* kWriteFaultEnvironment = "ROMW_WRITE_FAULT";

class WriteFaults : public WriteSeam {
 public:
  enum class Action { kill, fail };
  WriteFaults(Action action, long step) : action_(action), step_(step) {}

  // The faults that ROMW_WRITE_FAULT asks for; null when it is unset or
  // says nothing this program can use.
  static std::unique_ptr<WriteFaults> from_environment();

  int before_step(WriteStep step) override;
  long steps_seen() const { return seen_; }

 private:
  Action action_;
  long step_;
  long seen_ = 0;
};

}  // namespace rw

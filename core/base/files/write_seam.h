// A hand on the steps that put a file's new version on the disk (each
// write, the sync, the rename), for the tests that stop or fail a program
// half way. The program entry owns the one in use; without one every step
// simply runs.
#pragma once

namespace rw {

// What a step does: a write of the new version's bytes, its sync to the
// disk (before the rename, so that a power cut after the rename cannot
// leave the name on an empty file) or the rename over the old version.
enum class WriteStep { write, sync, rename };

class WriteSeam {
 public:
  virtual ~WriteSeam() = default;
  // Asked before each step: 0 lets it run, an errno value makes it fail
  // with that error. It may also end the process there.
  virtual int before_step(WriteStep step) = 0;
};

}  // namespace rw

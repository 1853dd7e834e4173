// A hand on the steps that put a file's new version on the disk (each
// write, the sync, the rename), for the tests that stop or fail a program
// half way. The program entry owns the one in use; without one every step
// simply runs.
#pragma once

namespace rw {

class WriteSeam {
 public:
  virtual ~WriteSeam() = default;
  // Asked before each step: 0 lets it run, an errno value makes it fail
  // with that error. It may also end the process there.
  virtual int before_step() = 0;
};

}  // namespace rw

// Ending the program from deep inside the core (a missing configuration file,
// a broken internal check). Thrown, so that every object on the way out is
// destroyed (the terminal is restored); the program entry catches it and
// returns the status. Nothing else in the core throws.
#pragma once

namespace rw {

struct ProgramExit {
  int status;
};

[[noreturn]] inline void program_exit(int status) { throw ProgramExit{status}; }

}  // namespace rw

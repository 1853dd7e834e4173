// The rules in which the two programs built from this core differ, as one
// value per program. Core code asks these instead of testing which program
// runs.
#pragma once

namespace rw {

enum class Program;

struct ProgramRules {
  // The parameters can be locked (param_lock): a locked one is not asked.
  bool param_locks;
  // Once job_error is -1 every question answers -1; otherwise only the three
  // media questions do and the others answer 0.
  bool skipped_question_fails;
};

const ProgramRules& program_rules(Program program);

}  // namespace rw

/*
 * Looks up a program's constant rules, returned by reference to static storage.
 */
#include "core/job/program_rules.h"

#include "core/job/context.h"

namespace rw {
namespace {

constexpr ProgramRules kRomwriter{
    .param_locks = true,
    .skipped_question_fails = false,
};

constexpr ProgramRules kRomwriterTty{
    .param_locks = false,
    .skipped_question_fails = true,
};

}  // namespace

const ProgramRules& program_rules(Program program) {
  // Every value other than romwriter gets the romwriter_tty rules.
  return program == Program::romwriter ? kRomwriter : kRomwriterTty;
}

}  // namespace rw

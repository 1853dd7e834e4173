#include "core/job/questions.h"

#include <array>
#include <cstdint>

#include "core/base/services/front_end.h"
#include "core/base/state/context.h"
#include "core/base/state/program_rules.h"
#include "core/job/input_error.h"
#include "core/transfer/media/media_binding.h"
#include "core/transfer/media/media_codes.h"

namespace rw {
namespace {

// What a locked medium does instead of its question: it is bound again
// with its current code, so that its limit holds whatever an earlier command
// left as the source or sink limit.
enum class WhenLocked { nothing, bind_read, bind_write, bind_verify };

struct QuestionRow {
  int (FrontEnd::*asking)();
  // The flag of an answer given on the command line; nullptr where the front
  // end looks at the given flags itself (the media).
  int16_t GivenFlags::*given = nullptr;
  int lock = -1;  // index in param_lock; -1: the parameter has no lock
  bool media = false;
  bool after_error = false;  // asked also once job_error is -1
  WhenLocked when_locked = WhenLocked::nothing;
};

using F = FrontEnd;
using G = GivenFlags;

// In the order of Question.
constexpr std::array<QuestionRow, 11> kQuestions = {{
    {.asking = &F::ask_command, .given = &G::mode, .after_error = true},
    {.asking = &F::ask_device, .given = &G::rom, .lock = 0},
    {.asking = &F::ask_read_medium, .lock = 1, .media = true, .when_locked = WhenLocked::bind_read},
    {.asking = &F::ask_write_medium,
     .lock = 2,
     .media = true,
     .when_locked = WhenLocked::bind_write},
    {.asking = &F::ask_verify_medium,
     .lock = 3,
     .media = true,
     .when_locked = WhenLocked::bind_verify},
    {.asking = &F::ask_alignment, .given = &G::align, .lock = 7},
    {.asking = &F::ask_top, .given = &G::top, .lock = 4},
    {.asking = &F::ask_total, .given = &G::total, .lock = 5},
    {.asking = &F::ask_offset, .given = &G::offset, .lock = 6},
    {.asking = &F::ask_address, .given = &G::address},
    {.asking = &F::ask_data, .given = &G::data},
}};

}  // namespace

int ask(Context& cx, Question q) {
  const QuestionRow& row = kQuestions[static_cast<std::size_t>(q)];
  const ProgramRules& rules = program_rules(cx.program);
  JobParams& job = cx.job;
  if (!row.after_error && job.job_error == -1) {
    return row.media || rules.skipped_question_fails ? -1 : 0;
  }
  if (rules.param_locks && row.lock >= 0 &&
      job.param_lock[static_cast<std::size_t>(row.lock)] == 1) {
    switch (row.when_locked) {
      case WhenLocked::bind_read:
        return bind_read_medium(cx, job.read_fmt);
      case WhenLocked::bind_write:
        return bind_write_medium(cx, job.write_fmt);
      case WhenLocked::bind_verify:
        // Checked as an asked code: a bad one must not leave the write
        // medium's writer in place as the verify sink.
        if (verify_medium(cx, job.verify_fmt) == Medium::none) {
          return refuse_parameter(cx, "This verify type is not exist \n");
        }
        return bind_verify_medium(cx, job.verify_fmt);
      case WhenLocked::nothing:
        return 0;
    }
  }
  if (row.given != nullptr && job.given.*row.given != 0) return 0;
  return (cx.fe->*row.asking)();
}

}  // namespace rw

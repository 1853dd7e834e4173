// Someone who follows the jobs of a run from outside the operations: the
// batch face of romwriter_tty (its statuses and result line) and the job
// log. The command loop, the transfer steps and the board report tell it
// what happened; it changes nothing in the job unless it runs an operation
// itself (run_instead).
#pragma once

#include <string_view>

namespace rw {

struct Context;

class JobObserver {
 public:
  virtual ~JobObserver() = default;
  // Before the command loop runs the operation of exec_mode. True when the
  // observer has run something in its place (the dry run of a Write).
  virtual bool run_instead(Context& cx) {
    (void)cx;
    return false;
  }
  // A fault the board saw at the part, as its line reads; fails: it fails
  // the operation.
  virtual void board_problem(std::string_view line, bool fails) {
    (void)line;
    (void)fails;
  }
  // After the operation and its board report, before the per-command reset:
  // its outcome is in cx.outcome.
  virtual void operation_ended(Context& cx) { (void)cx; }
};

}  // namespace rw

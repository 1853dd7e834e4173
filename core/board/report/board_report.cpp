/*
 * Takes the problems the port has gathered, words each as one line, and passes it to the front end
 * and, where there is one, the observer.
 */
#include "core/board/report/board_report.h"

#include <cinttypes>
#include <cstdio>

#include "core/base/services/board_port.h"
#include "core/base/services/front_end.h"
#include "core/base/services/job_observer.h"
#include "core/base/state/context.h"

namespace rw {

std::string board_problem_line(const BoardProblem& p) {
  std::string line = p.text;
  char tail[80];
  std::snprintf(tail, sizeof tail, ", %" PRIu64 " time%s", p.count, p.count == 1 ? "" : "s");
  line += tail;
  // Address 0 is a real location, so a negative value marks a problem without an address.
  if (p.first_address >= 0) {
    std::snprintf(tail, sizeof tail, ", first at device address %lx",
                  static_cast<unsigned long>(p.first_address));
    line += tail;
  }
  return line;
}

int board_report(Context& cx) {
  if (cx.port == nullptr) return 0;
  bool failed = false;
  for (const BoardProblem& p : cx.port->take_problems()) {
    const std::string line = board_problem_line(p);
    cx.fe->fe_note(line, p.fails ? Tone::alert : Tone::normal);
    if (cx.observer != nullptr) cx.observer->board_problem(line, p.fails);
    // The first failing problem becomes the recorded cause; later ones are still noted, so failed
    // must be updated after this test.
    if (p.fails && !failed) cx.outcome.fail(Cause::board_rule, line);
    failed = failed || p.fails;
  }
  return failed ? -1 : 0;
}

}  // namespace rw

// What the board has to say at the end of an operation: each kind of fault
// it saw at the part (a broken rule of the part's data sheet, with its count
// and first address). The time a transfer took on the board is in its
// summary (transfer_summary).
#pragma once

#include <cstdint>
#include <string>

namespace rw {

struct BoardProblem;
struct Context;

// The line that names one fault: its text, the count and the first device
// address, e.g. "Simulated part: a programming pulse shorter or longer than
// the part allows, 3 times, first at device address 1f0".
std::string board_problem_line(const BoardProblem& p);

// Notes the faults seen since the last report (fe_note: standard error in
// line mode, the message window in the full screen). A fault that is not a mere warning fails
// the operation: romwriter_tty's exit status becomes 0. Returns 0, or -1
// when the operation failed so.
int board_report(Context& cx);

}  // namespace rw

// The question between two parts of a production run (--repeat), asked on
// the operator's terminal, never on standard input.
#pragma once

#include <string>

namespace rw {

class OperatorTerminal;

// "Part 3 done: OK. Insert the next part and press RETURN (q RETURN to
// stop)"; FAILED for a part that failed.
std::string next_part_question(int part, bool ok);

// Asks until the operator answers: true for the next part (an empty line),
// false to stop (q or Q, or a terminal that gives no more). Any other answer
// asks again: a stray key does not power the next part.
bool ask_next_part(OperatorTerminal& terminal, int part, bool ok);

}  // namespace rw

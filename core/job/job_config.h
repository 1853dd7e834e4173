// The last job's values in the header of ROM.CFG: line 4 the parameter
// locks, line 5 the alignment digits, line 6 the media codes and the window,
// line 7 the write file name, line 8 the read file name.
#pragma once

namespace rw {

struct Context;

// Reads lines 4-8 into the job, binds the three media and derives the
// alignment. A malformed line is reported and nothing is taken over. 0 or -1.
int job_load(Context& cx);

// Writes lines 4-8 in place; nothing else of the file changes. A file name
// that does not fit 63 characters or holds a blank is not kept. 0 or -1;
// a line that is missing or malformed is reported and nothing is written.
int job_save(Context& cx);

// job_save as the program ends. When the values could not be saved, a line
// on standard error says so and why: the message window that also says it
// is gone by the time the operator looks.
int job_save_at_exit(Context& cx);

}  // namespace rw

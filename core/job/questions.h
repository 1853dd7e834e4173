// The questions of an operation, asked through the front end only when the
// answer does not already stand. Operations and the command loop call ask();
// a front end implements the asking alone (see front_end.h).
#pragma once

namespace rw {

struct Context;

enum class Question {
  command,
  device,
  read_medium,
  write_medium,
  verify_medium,
  alignment,
  top,
  total,
  offset,
  address,
  data,
};

// Asks q unless its answer stands, and returns the front end's result.
//
// The answer stands
// - for the command: while it was given on the command line (job_error does
//   not matter);
// - for the three media: once job_error is -1 (result -1); in romwriter also
//   while the parameter is locked (a locked medium is bound again with its
//   current code and the binding's result is returned; a locked verify code
//   that names no verify medium is refused as an asked one would be). Whether the medium and its
//   file name were given on the command line is the front end's to look at: the binding comes
//   between them;
// - for the other questions: while it was given on the command line, once
//   job_error is -1, and in romwriter while the parameter is locked (device,
//   top, total, offset, alignment). The result is 0, except after job_error
//   in romwriter_tty, which answers -1 (checked before the given flag).
int ask(Context& cx, Question q);

}  // namespace rw

// The one way the core posts a message line: post(cx, message, tone). A
// Message holds the full-screen wording and the line-mode wording (one
// constructor for the same text in both); the running program's rules pick
// the wording and whether the line is ended: romwriter_tty prints every
// message as it comes and ends it (" \n" unless the message says "\n"),
// romwriter's message log keeps lines and needs no end.
#pragma once

#include <string>
#include <string_view>

#include "core/base/services/front_end.h"

namespace rw {

struct Context;

// How a line ends in line mode: " \n", "\n", or not at all (the text
// carries its own end, or the next message goes on in the same line).
enum class LineEnd { blank_newline, newline, none };

// A message line. The texts are views: build a Message in the call that
// posts it. An empty wording posts nothing in that program.
struct Message {
  // The same wording in both programs.
  constexpr Message(std::string_view both, LineEnd line_end = LineEnd::blank_newline)
      : full(both), line(both), end(line_end) {}
  constexpr Message(const char* both) : Message(std::string_view(both)) {}
  Message(const std::string& both) : Message(std::string_view(both)) {}
  // Each program's own wording.
  constexpr Message(std::string_view full_text, std::string_view line_text,
                    LineEnd line_end = LineEnd::blank_newline)
      : full(full_text), line(line_text), end(line_end) {}

  std::string_view full;  // romwriter
  std::string_view line;  // romwriter_tty, without its line end
  LineEnd end;
};

// Posts m with tone in the running program's wording.
void post(Context& cx, const Message& m, Tone tone);

// The text of m as the running program posts it (line end included); empty
// when m has no wording there. For the few places that hand a message text
// to something else than post (the confirmation question).
std::string message_text(const Context& cx, const Message& m);

}  // namespace rw

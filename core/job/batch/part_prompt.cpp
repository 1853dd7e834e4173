/*
 * Builds the question between two parts and puts it again until the answer is one it knows. Blanks
 * around an answer do not count, so " q " stops and a line of blanks goes on.
 */
#include "core/job/batch/part_prompt.h"

#include <optional>
#include <string_view>

#include "core/base/services/operator_terminal.h"

namespace rw {
namespace {

// The result points into the caller's text, which must outlive it.
std::string_view without_blanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string next_part_question(int part, bool ok) {
  return "Part " + std::to_string(part) + " done: " + (ok ? "OK" : "FAILED") +
         ". Insert the next part and press RETURN (q RETURN to stop)";
}

bool ask_next_part(OperatorTerminal& terminal, int part, bool ok) {
  const std::string question = next_part_question(part, ok) + " ";
  for (;;) {
    const std::optional<std::string> answer = terminal.ask(question);
    // Asking again here would never end once the terminal is exhausted.
    if (!answer) return false;
    const std::string_view a = without_blanks(*answer);
    if (a.empty()) return true;
    if (a == "q" || a == "Q") return false;
  }
}

}  // namespace rw

/*
 * Turns a message into the running program's wording, hands it to the front end and keeps the
 * job's first alert in the outcome.
 */
#include "core/base/services/message.h"

#include "core/base/services/console.h"
#include "core/base/state/context.h"
#include "core/base/state/program_rules.h"

namespace rw {

std::string message_text(const Context& cx, const Message& m) {
  if (!cx.rules().line_mode) return std::string(m.full);
  // Leaves before an end is added; otherwise post would print a bare " \n".
  if (m.line.empty()) return {};
  std::string text(m.line);
  if (m.end == LineEnd::blank_newline) text += " \n";
  if (m.end == LineEnd::newline) text += "\n";
  return text;
}

void post(Context& cx, const Message& m, Tone tone) {
  const std::string text = message_text(cx, m);
  if (text.empty()) return;
  if (tone == Tone::alert && cx.outcome.first_alert.empty()) {
    // Later alerts leave the first standing; "Error \n" is kept as "Error".
    std::string words(m.line.empty() ? m.full : m.line);
    while (!words.empty() && (words.back() == ' ' || words.back() == '\n')) words.pop_back();
    cx.outcome.first_alert = words;
  }
  cx.fe->fe_msg(text, tone);
}

}  // namespace rw

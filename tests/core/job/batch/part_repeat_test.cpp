// A production run's pieces: --repeat[=N] among the long options, the
// question between two parts and its answers, the summary after the last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/state/context.h"
#include "core/job/batch/batch_args.h"
#include "core/job/batch/part_prompt.h"
#include "core/job/batch/parts_summary.h"
#include "support/script_terminal.h"

namespace rw {
namespace {

// Refused rows are checked by their error alone; accepted ones need an empty error, `repeat` set
// and the exact count. The checks after the table cover a line without the option and a program
// that does not know it.
TEST(RepeatOption, CountIsDecimalGoesWithBatchAndNoFileWrittenPerPart) {
  struct Case {
    std::vector<const char*> args;
    // 0 is what a bare --repeat gives, and `repeat` tells it apart from no option at all; a
    // written 0 is refused.
    int parts;  // -1: refused
    // Compared as a prefix, so a row may stop early: the --copy row ends at "does not go" and
    // leaves the rest of the message open.
    const char* error;
  };
  // The --dry-run row lacks --batch too, yet expects the --dry-run message, so that conflict must
  // be reported ahead of the missing --batch.
  const std::vector<Case> cases = {
      {{"--batch", "--repeat"}, 0, ""},
      {{"--repeat=12", "--batch"}, 12, ""},  // twelve parts, as the operator counts them
      {{"--batch", "--repeat=1"}, 1, ""},
      {{"--batch", "--repeat=0"}, -1, "option '--repeat': bad value '0'"},
      {{"--batch", "--repeat=0x10"}, -1, "option '--repeat': bad value '0x10'"},
      {{"--batch", "--repeat="}, -1, "option '--repeat': bad value ''"},
      {{"--repeat=3"}, -1, "option '--repeat' goes with '--batch'"},
      {{"--dry-run", "--repeat"}, -1, "option '--repeat' does not go with '--dry-run'"},
      // One write file for every part: each would replace the last.
      {{"--batch", "--repeat", "--read=part.bin"}, -1, "option '--repeat' does not go with a Read"},
      {{"--batch", "--repeat", "-MR", "-Vpart.bin"},
       -1,
       "option '--repeat' does not go with a Read"},
      {{"--batch", "--repeat", "--copy", "a.hex", "b.bin"}, -1, "option '--repeat' does not go"},
      {{"--batch", "--repeat", "-MR", "-MV"}, 0, ""},  // the later letter wins
      {{"--batch", "--repeat=2", "--verify=a.hex"}, 2, ""},
      {{"--batch", "--repeat", "--blank-check"}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const BatchArgs a = parse_batch_args(Program::romwriter_tty, c.args);
    if (c.parts < 0) {
      EXPECT_TRUE(a.error.starts_with(c.error)) << a.error;
      continue;
    }
    EXPECT_EQ(a.error, "");
    EXPECT_TRUE(a.repeat);
    EXPECT_EQ(a.repeat_parts, c.parts);
  }
  const std::vector<const char*> batch = {"--batch"};
  EXPECT_FALSE(parse_batch_args(Program::romwriter_tty, batch).repeat);
  const std::vector<const char*> repeat = {"--repeat"};
  EXPECT_EQ(parse_batch_args(Program::romwriter, repeat).error, "unrecognized option '--repeat'");
}

// next_part_question gives the text alone; ask_next_part puts it to the terminal until an answer
// decides. Blanks around an answer and the case of Q do not matter, and running out of answers
// means stop.
TEST(NextPartQuestion, ReturnGoesOnQStopsAnythingElseAsksAgain) {
  EXPECT_EQ(next_part_question(3, true),
            "Part 3 done: OK. Insert the next part and press RETURN (q RETURN to stop)");
  EXPECT_EQ(next_part_question(12, false),
            "Part 12 done: FAILED. Insert the next part and press RETURN (q RETURN to stop)");
  struct Case {
    std::vector<std::string> answers;
    bool next;
    // Includes the question that met the end of the script: {"x"} gives 2, one for the stray x and
    // one that found nothing left.
    std::size_t asked;
  };
  const std::vector<Case> cases = {
      {{""}, true, 1},           {{"  "}, true, 1},    {{"q"}, false, 1},
      {{" Q "}, false, 1},       {{"y", ""}, true, 2},  // a stray key powers nothing
      {{"quit", "q"}, false, 2}, {{}, false, 1},        // the terminal gives no more
      {{"x"}, false, 2},                                // ... after a stray answer too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers.empty() ? "end of file" : c.answers.front());
    test::ScriptTerminal terminal(c.answers);
    EXPECT_EQ(ask_next_part(terminal, 2, true), c.next);
    // A wrong count ends the test here, since back() on an empty list is undefined.
    ASSERT_EQ(terminal.questions.size(), c.asked);
    EXPECT_EQ(terminal.questions.back(), next_part_question(2, true) + " ");
  }
}

TEST(PartsSummary, CountsAndNamesEachFailedPartWithItsOutcomesWords) {
  Outcome ok;
  Outcome verify;
  verify.fail(Cause::verify_difference, "1 verify difference, the first at address 1234", 0x1234);
  Outcome two;
  // With two failures on one outcome the summary must give both reasons, joined by "; ", which
  // also separates one failed part from the next.
  two.fail(Cause::not_blank, "the part is not blank");
  two.fail(Cause::board_rule, "Vpp above its maximum");
  struct Case {
    std::vector<PartEnd> parts;
    const char* line;
  };
  // The OK count is printed even when it is 0, the FAILED count only when a part failed.
  const std::vector<Case> cases = {
      {{part_end(1, ok)}, "1 part: 1 OK"},
      {{part_end(1, ok), part_end(2, ok), part_end(3, ok)}, "3 parts: 3 OK"},
      {{part_end(1, ok), part_end(2, ok), part_end(3, ok), part_end(4, ok), part_end(5, verify),
        part_end(6, ok)},
       "6 parts: 5 OK, 1 FAILED (part 5: 1 verify difference, the first at address 1234)"},
      {{part_end(1, two), part_end(2, ok), part_end(3, verify)},
       "3 parts: 1 OK, 2 FAILED (part 1: the part is not blank; Vpp above its maximum; "
       "part 3: 1 verify difference, the first at address 1234)"},
      {{part_end(1, verify)},
       "1 part: 0 OK, 1 FAILED (part 1: 1 verify difference, the first at address 1234)"},
  };
  for (const Case& c : cases) EXPECT_EQ(parts_summary(c.parts), c.line);
}

}  // namespace
}  // namespace rw

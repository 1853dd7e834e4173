// The one message path: which wording each program posts and how the line
// ends in line mode.
#include "core/base/services/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/state/context.h"
#include "support/fake_front_end.h"

namespace rw {
namespace {

// Each call builds a new context and front end, so the returned events come from this one message.
std::vector<std::string> posted(Program program, const Message& m, Tone tone) {
  Context cx(program);
  test::FakeFrontEnd fe(cx);
  cx.fe = &fe;
  post(cx, m, tone);
  return fe.events;
}

TEST(MessagePath, EachProgramPostsItsWordingAndLineModeEndsTheLine) {
  // The events expected from the full-screen program and from line mode; an empty list means that
  // nothing is posted.
  struct Case {
    Message message;
    std::vector<std::string> full;
    std::vector<std::string> line;
  };
  // Without a LineEnd, line mode adds a blank and a newline; newline adds only the newline, and
  // none adds nothing. "Address over " brings its own blank, so it ends the same way as "Write
  // command". The full-screen text gets no ending in any row.
  const std::vector<Case> cases = {
      {"Write command", {"msg:Write command"}, {"msg:Write command \n"}},
      {{"Address over ", LineEnd::newline}, {"msg:Address over "}, {"msg:Address over \n"}},
      {{"ad = 0 d = 12 ", LineEnd::none}, {"msg:ad = 0 d = 12 "}, {"msg:ad = 0 d = 12 "}},
      {{"Erase command", "Memory erase command"},
       {"msg:Erase command"},
       {"msg:Memory erase command \n"}},
      {{"S format read error", "S format read error", LineEnd::newline},
       {"msg:S format read error"},
       {"msg:S format read error\n"}},
      // An empty wording posts nothing in that program.
      {{"Maxad1b_wt = 3fffffff ", ""}, {"msg:Maxad1b_wt = 3fffffff "}, {}},
      {{"", "Verify error(rom)"}, {}, {"msg:Verify error(rom) \n"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(posted(Program::romwriter, c.message, Tone::normal), c.full) << c.message.full;
    EXPECT_EQ(posted(Program::romwriter_tty, c.message, Tone::normal), c.line) << c.message.line;
  }
}

// The fake front end records the tone as the event's prefix, "alert:" in place of "msg:", while
// the line ending still follows the program.
TEST(MessagePath, TheToneReachesTheFrontEnd) {
  EXPECT_EQ(posted(Program::romwriter_tty, "Exit", Tone::alert),
            std::vector<std::string>{"alert:Exit \n"});
  EXPECT_EQ(posted(Program::romwriter, "Exit", Tone::alert),
            std::vector<std::string>{"alert:Exit"});
}

// No front end is set in these contexts, since message_text only returns the wording. The program
// picks which of the two texts is used, and a message with a single text serves line mode too,
// with the default ending.
TEST(MessagePath, MessageTextIsWhatPostHandsOn) {
  Context tty(Program::romwriter_tty);
  Context full(Program::romwriter);
  const Message confirm{"Write command ok? {enter}", "Write start ok? Yes:{ENTER}/No:{N}",
                        LineEnd::none};
  EXPECT_EQ(message_text(tty, confirm), "Write start ok? Yes:{ENTER}/No:{N}");
  EXPECT_EQ(message_text(full, confirm), "Write command ok? {enter}");
  EXPECT_EQ(message_text(tty, Message("Exit")), "Exit \n");
}

}  // namespace
}  // namespace rw

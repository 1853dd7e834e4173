// Row 24 of the hex editor: what it edits (the part with its name, or the
// buffer), and the alert of a byte the part did not take.
#include <gtest/gtest.h>

#include <string>

#include "core/base/text/hex_text.h"
#include "core/base/text/language.h"
#include "program_fixture.h"

namespace rw {
namespace {

using test::run_screen;
using test::ScreenWorkspace;

struct TargetCase {
  Lang lang;
  const char* keys;  // the target menu's choice
  const char* row24;
};

TEST(HexEditorRow24, NamesTheTargetInEachLanguageAndIsGivenBackAtTheEnd) {
  const TargetCase cases[] = {
      {Lang::ja, "{enter}", "ロム27C256"},
      {Lang::en, "{enter}", "Rom 27C256"},
      {Lang::ja, "{down}{enter}", "メモリ"},
      {Lang::en, "{down}{enter}", "Memory"},
  };
  for (const TargetCase& c : cases) {
    ScreenWorkspace ws;
    const Lang lang = c.lang;
    const auto run = run_screen({"-R27C256", "-MFS", "-Q"}, std::string(c.keys) + "{esc}",
                                [lang](Context& cx) { cx.lang = lang; });
    SCOPED_TRACE(c.row24);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.keys_left, 0u);
    const std::size_t k = run.waits.size() - 1;  // the editor; before it the target menu
    EXPECT_FALSE(run.waits[0].last_row_drawn);
    EXPECT_TRUE(run.waits[k].last_row_drawn);
    EXPECT_EQ(run.line(k, 24), c.row24);
    EXPECT_EQ(run.text(k, 11, 0, 4), "0  1");  // the heading stays
    // Leaving, the row is the terminal's again and holds nothing.
    EXPECT_FALSE(run.end.last_row_drawn);
    EXPECT_EQ(screen_line(run.end, 24), "");
  }
}

struct ByteCase {
  const char* typed;
  const char* cell;   // byte 12h as the editor then shows it
  const char* row24;  // after the write
};

// A 27C256 holding 21h at 12h: programming only clears bits, so 12h leaves
// 00h there and 01h is taken.
TEST(HexEditorRow24, ByteNotTakenShowsWhatThePartHoldsAndAnAlertUntilTheNextKey) {
  const ByteCase cases[] = {
      {"12", "00", "Can't write 12 at 0012: the part holds 00"},
      {"01", "01", "Rom 27C256"},
  };
  for (const ByteCase& c : cases) {
    SCOPED_TRACE(c.typed);
    ScreenWorkspace ws;
    std::string part(0x8000, '\xFF');
    part[0x12] = '\x21';
    ws.write("SOCKET.BIN", part);
    std::string log;  // the message window's lines at the end
    const auto run = run_screen(
        {"-R27C256", "-MFS", "-Q"}, std::string("{enter}J12{enter}") + c.typed + "{enter}{up}{esc}",
        [](Context& cx) { cx.lang = Lang::en; },
        [&](Context&, ScreenUi& ui) {
          for (int i = 0; i < 15; ++i) log += std::string(ui.log.line(i)) + "\n";
        });
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.keys_left, 0u);
    EXPECT_EQ(ltohs(2, static_cast<uint8_t>(ws.read("SOCKET.BIN")[0x12])), c.cell);
    // The write's own lines stay in the message window.
    EXPECT_EQ(log.find("Can't writed") != std::string::npos, c.row24[0] == 'C') << log;
    // The first wait with the cursor one byte on from 12h.
    std::size_t w = 0;
    while (w < run.waits.size() && run.attrs(w, 16 + 3, 2, 2) != "R.") ++w;
    ASSERT_LT(w + 1, run.waits.size());
    EXPECT_EQ(run.line(w, 24), c.row24);
    EXPECT_EQ(run.attrs(w, 0, 24, 1), c.row24[0] == 'C' ? "r" : ".");
    EXPECT_EQ(run.text(w, 16, 2, 2), c.cell);
    EXPECT_EQ(run.line(w + 1, 24), "Rom 27C256");  // the next key ends the alert
  }
}

}  // namespace
}  // namespace rw

// romwriter says in its message window what a Read left out as asked: data
// that a negative offset puts below sink address 0, and a window cut at the
// end of the part; the run goes on and the file holds what was kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_fixture.h"

namespace rw {
namespace {

using test::ScreenWorkspace;

// The message window at the end, its lines joined with single blanks (a
// long line is wrapped at its blanks).
std::string window_text(const ScreenUi& ui) {
  std::string out;
  for (int k = 0; k < MessageLog::line_count; ++k) {
    std::string l(ui.log.line(k));
    l = l.substr(0, l.find_last_not_of(' ') + 1);
    if (!l.empty()) out += (out.empty() ? "" : " ") + l;
  }
  return out;
}

std::string pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t a = 0; a < n; ++a) s[a] = static_cast<char>((a * 7 + (a >> 8)) & 0xFF);
  return s;
}

TEST(WindowLimitsOnScreen, AReadNotesWhatItLeavesOutAsAsked) {
  struct Case {
    const char* what;
    const char* device;
    std::size_t part;
    std::vector<std::string> window;  // -X, -Y, -Z
    std::string note;                 // in the message window
    std::size_t from;                 // OUT.BIN is the part from here on
  };
  const Case cases[] = {
      {"a 27C512 with -Z-8000: the upper half into the file",
       "-R27C512",
       0x10000,
       {"-X0", "-Y", "-Z-8000"},
       "Left out as the write offset -8000 asks: 32768 bytes below the first address 0 of the "
       "sink, the first from source address 0",
       0x8000},
      {"a 27C256 with -X7000 -Y2000: cut at the end of the part",
       "-R27C256",
       0x8000,
       {"-X7000", "-Y2000", "-Z0"},
       "The window runs past the end of the part (7fff): cut to 7000-7fff, 4096 bytes of the "
       "8192 asked",
       0x7000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenWorkspace ws;
    const std::string part = pattern(c.part);
    ws.write("SOCKET.BIN", part);
    std::vector<std::string> args = {c.device, "-MR", "-U0", "-VOUT.BIN", "-LA"};
    args.insert(args.end(), c.window.begin(), c.window.end());
    args.push_back("-Q");
    std::string text;
    const test::ScreenRun r = test::run_screen(
        args, "{enter}{enter}", [](Context&) {},
        [&](Context&, ScreenUi& ui) { text = window_text(ui); });
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(text.find(c.note), std::string::npos) << text;
    EXPECT_EQ(text.find("Data dropped"), std::string::npos) << text;
    EXPECT_TRUE(ws.read("OUT.BIN") == part.substr(c.from)) << ws.read("OUT.BIN").size();
  }
}

}  // namespace
}  // namespace rw

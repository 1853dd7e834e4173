// romwriter shows what the simulated part saw broken in its message window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_fixture.h"

namespace rw {
namespace {

TEST(BoardReportOnScreen, AFaultOfThePartIsAnAlertLineOfTheMessageWindow) {
  test::ScreenWorkspace ws;
  // The catalogue's 27C256 asks for Vpp 25 V.
  const std::string cfg = ws.read("ROM.CFG");
  std::size_t line = 12;
  while (66 * line < cfg.size() && cfg.compare(66 * line, 20, "27C256              ") != 0) ++line;
  ASSERT_LT(66 * line, cfg.size());
  ws.patch_cfg(static_cast<int>(line), 50, "25V    ");
  ws.write("IN.BIN", std::string(16, '\0'));
  std::vector<std::pair<std::string, uint8_t>> window;
  const test::ScreenRun r = test::run_screen(
      {"-R27C256", "-MW", "-Q", "-S0", "-TIN.BIN", "-LA", "-X0", "-Y10", "-Z0"}, "{enter}{enter}",
      [](Context&) {},
      [&](Context&, ScreenUi& ui) {
        for (int k = 0; k < MessageLog::line_count; ++k) {
          std::string l(ui.log.line(k));
          l = l.substr(0, l.find_last_not_of(' ') + 1);
          if (!l.empty()) window.emplace_back(l, ui.log.line_attr(k));
        }
      });
  EXPECT_EQ(r.status, 0);
  // The line is wrapped over the window's 40 columns.
  bool shown = false;
  for (std::size_t k = 0; k + 1 < window.size(); ++k) {
    if (window[k].first == "Simulated part: a supply above the") {
      shown = true;
      EXPECT_EQ(window[k].second, 0x41) << "an alert line";
      EXPECT_EQ(window[k + 1].first, "part's absolute maximum rating: the part");
    }
  }
  EXPECT_TRUE(shown);
  EXPECT_EQ(r.console, "") << "standard output keeps the specified texts";
}

}  // namespace
}  // namespace rw

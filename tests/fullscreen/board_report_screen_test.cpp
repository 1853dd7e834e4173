// romwriter shows what the simulated part saw broken in its message window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_fixture.h"

namespace rw {
namespace {

TEST(BoardReportOnScreen, AFaultOfThePartIsAnAlertLineOfTheMessageWindow) {
  test::ScreenWorkspace ws;
  // The catalogue's AT28C256 asks for a write cycle of 1 us: the part
  // ignores the writes that come during its real one.
  const std::string cfg = ws.read("ROM.CFG");
  std::size_t line = 12;
  while (66 * line < cfg.size() && cfg.compare(66 * line, 20, "AT28C256            ") != 0) ++line;
  ASSERT_LT(66 * line, cfg.size());
  ws.patch_cfg(static_cast<int>(line), 28, "0");  // pulse width 1 us
  ws.patch_cfg(static_cast<int>(line), 30, "0");
  ws.write("IN.BIN", std::string(0x80, '\0'));
  std::vector<std::pair<std::string, uint8_t>> window;
  const test::ScreenRun r = test::run_screen(
      {"-RAT28C256", "-MW", "-Q", "-S0", "-TIN.BIN", "-LA", "-X0", "-Y80", "-Z0"}, "{enter}{enter}",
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
    if (window[k].first == "Simulated part: a write to the EEPROM") {
      shown = true;
      EXPECT_EQ(window[k].second, 0x41) << "an alert line";
      EXPECT_EQ(window[k + 1].first, "during its write cycle (ignored by the");
    }
  }
  std::string all;
  for (const auto& [text, attr] : window) all += text + "|";
  EXPECT_TRUE(shown) << all;
  EXPECT_EQ(r.console, "") << "standard output keeps the specified texts";
}

}  // namespace
}  // namespace rw

// Every operation of romwriter chosen from the main screen, each of its
// questions answered on its own screen, end to end on the simulated board.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program_fixture.h"

namespace rw {
namespace {

using test::ScreenRun;
using test::ScreenWorkspace;

// Where each question shows itself: (column, row, text at the start).
struct Prompt {
  int column, row;
  const char* text;
};
constexpr Prompt kReadMenu{40, 2, "リード媒体"};
constexpr Prompt kWriteMenu{40, 2, "ライト媒体"};
constexpr Prompt kVerifyMenu{40, 2, "Verify 媒体"};
constexpr Prompt kFileName{30, 21, "─ファイルネーム入力"};
constexpr Prompt kWriteName{30, 21, "ライトファイル"};
constexpr Prompt kDevice{0, 0, "  ROM 選択"};
constexpr Prompt kAlign{50, 21, "Almnt"};
constexpr Prompt kTop{48, 21, "Top─address"};
constexpr Prompt kTotal{48, 21, "Total─address─number"};
constexpr Prompt kOffset{48, 21, "Write─or─verify─offset"};
constexpr Prompt kAddress{50, 21, "Address"};
constexpr Prompt kData{50, 21, "Data"};
constexpr Prompt kPause{40, 22, "Command message {enter}"};

struct Step {
  const char* name;
  const char* keys;  // from the exec-mode menu to the pause
  std::vector<Prompt> prompts;
  std::vector<std::string> messages;  // lines the message window must hold
  bool fails = false;                 // an alert line is expected
};

// The message window's lines at the end of the run (oldest first), blanks cut.
std::vector<std::string> window_lines(const ScreenUi& ui) {
  std::vector<std::string> out;
  for (int k = 0; k < MessageLog::line_count; ++k) {
    std::string l(ui.log.line(k));
    l = l.substr(0, l.find_last_not_of(' ') + 1);
    if (!l.empty()) out.push_back(l);
  }
  return out;
}

void run_steps(const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    std::vector<std::string> lines;
    bool alert = false;
    const ScreenRun r = test::run_screen(
        {}, std::string(s.keys) + "{enter}{ctrl-c}", [](Context&) {},
        [&](Context&, ScreenUi& ui) {
          lines = window_lines(ui);
          for (int k = 0; k < MessageLog::line_count; ++k) alert |= ui.log.line_attr(k) == 0x41;
        });
    EXPECT_EQ(r.status, 0) << s.name;
    EXPECT_EQ(r.keys_left, 0u) << s.name;
    for (const Prompt& p : s.prompts) {
      EXPECT_GE(r.find(p.column, p.row, p.text), 0) << s.name << ": " << p.text;
    }
    ASSERT_GE(r.waits.size(), 2u) << s.name;
    EXPECT_EQ(r.text(r.waits.size() - 2, kPause.column, kPause.row, 23), kPause.text)
        << s.name << ": the pause after the operation";
    for (const std::string& m : s.messages) {
      EXPECT_NE(std::find(lines.begin(), lines.end(), m), lines.end())
          << s.name << ": " << m << testing::PrintToString(lines);
    }
    EXPECT_EQ(alert, s.fails) << s.name;
  }
}

#define WINDOW "A{enter}{enter}{enter}{enter}"  // alignment A, top 0, total all, offset 0

TEST(OperationsOnScreen, WriteReadVerifyCopyAndTheErasedChecks) {
  ScreenWorkspace ws;
  run_steps({
      {"Write",
       "{enter}{down}{down}{down}{enter}pattern27256.hex{enter}{esc}" WINDOW "{enter}",
       {kReadMenu, kFileName, kDevice, kAlign, kTop, kTotal, kOffset},
       {"Write command", "All address verify"}},
      {"Read",
       "{down}{enter}{esc}{enter}OUT.BIN{enter}" WINDOW "{enter}",
       {kDevice, kWriteMenu, kWriteName, kAlign, kTop, kTotal, kOffset},
       {"Read command"}},
      {"Verify",
       "{down}{down}{down}{down}{enter}{enter}OUT.BIN{enter}{enter}{esc}" WINDOW "{enter}",
       {kReadMenu, kFileName, kVerifyMenu, kDevice, kAlign, kTop, kTotal, kOffset},
       {"Verify ok"}},
      {"Copy",
       "{down}{down}{down}{down}{down}{enter}{enter}OUT.BIN{enter}{down}{enter}COPY.S{enter}" WINDOW
       "{enter}",
       {kReadMenu, kFileName, kWriteMenu, kWriteName, kAlign, kTop, kTotal, kOffset},
       {"Copy command"}},
      // A UV-EPROM is not erased on the board: an alert says so.
      {"Erase rom",
       "{down}{down}{down}{enter}{esc}{enter}",
       {kDevice},
       {"Erase rom command", "Nothing was erased: this part is erased"},
       true},
  });
  const std::string socket = ws.read("SOCKET.BIN");
  ASSERT_EQ(socket.size(), 0x8000u);
  EXPECT_EQ(socket.substr(0, 4), std::string("\x00\x01\x02\x03", 4));
  EXPECT_EQ(ws.read("OUT.BIN"), socket);
  EXPECT_EQ(ws.read("COPY.S").substr(0, 2), "S0");
}

TEST(OperationsOnScreen, EraseCheckSingleAddressesAndMemoryErase) {
  ScreenWorkspace ws;
  run_steps({
      {"Erase check",
       "{down}{down}{enter}{esc}{enter}{enter}{enter}",
       {kDevice, kTop, kTotal},
       {"Erase check ok"}},
      {"Write 1 address",
       "{down}{down}{down}{down}{down}{down}{enter}{esc}7ff0{enter}5a{enter}",
       {kDevice, kAddress, kData},
       {"Address = 7ff0", "Data d0=5a d1= 0", "Write ok"}},
      {"Read 1 address",
       "{down}{down}{down}{down}{down}{down}{down}{enter}{esc}7ff0{enter}",
       {kDevice, kAddress},
       {"ad = 7ff0 d = ff5a"}},  // D8-D15 of a byte-wide part float high
      {"Memory erase",
       "{down}{down}{down}{down}{down}{down}{down}{down}{enter}{enter}100{enter}a5{enter}{enter}",
       {kTop, kTotal, kData},
       {"Data d0=a5 d1= 0"}},
      // The buffer then copied to a file: the window holds the byte typed.
      {"Memory erase and copy",
       "{down}{down}{down}{down}{down}{down}{down}{down}{enter}{enter}100{enter}a5{enter}{enter}"
       "{enter}{down}{down}{down}{down}{down}{enter}{down}{down}{enter}{enter}MEM.BIN{enter}"
       "A{enter}{enter}100{enter}{enter}{enter}",
       {kReadMenu, kWriteMenu, kWriteName},
       {"Copy command"}},
  });
  EXPECT_EQ(static_cast<unsigned char>(ws.read("SOCKET.BIN").at(0x7FF0)), 0x5A);
  EXPECT_EQ(ws.read("MEM.BIN"), std::string(0x100, '\xA5'));
}

// "Parameter change": the media menus put the parameter-change list back
// when they close, and "Rom verify" asks no device there.
TEST(OperationsOnScreen, MediaScreensInParameterChange) {
  ScreenWorkspace ws;
  const ScreenRun r = test::run_screen(
      {},
      "{down}{down}{down}{down}{down}{down}{down}{down}{down}{down}{down}{enter}"  // PC
      "{down}{down}{down}{enter}"  // the verify medium
      "{enter}"                    // change the value
      "{enter}"                    // Rom verify
      "{down}{down}{down}{enter}"  // Quit the change menu
      "{esc}{ctrl-c}");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.keys_left, 0u);
  EXPECT_EQ(r.find(0, 0, "  ROM 選択"), -1);
  const int menu = r.find(40, 2, "Verify 媒体");
  ASSERT_GE(menu, 0);
  // The next key is read in the change menu, with the list back beside it.
  const auto next = static_cast<std::size_t>(menu + 1);
  EXPECT_EQ(r.text(next, 40, 2, 20).substr(0, 24), "パラメーター変更");
  EXPECT_EQ(r.text(next, 40, 6, 20), "ベリファイ媒体      ");
  EXPECT_EQ(r.text(next, 17, 13, 14), "Rom verify    ");
}

}  // namespace
}  // namespace rw

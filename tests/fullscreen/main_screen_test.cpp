// The main screen of romwriter through the whole program: start-up from
// the example workspace (current device 27C256, read and write medium
// Intel hex, alignment 111000), keys from a script, the screen as it was at
// each key the program waited for.
#include "fullscreen/main_screen.h"

#include <gtest/gtest.h>

#include "core/base/text/sjis.h"
#include "program_fixture.h"
#include "support/ui_fixture.h"

namespace rw {
namespace {

using test::run_screen;
using test::ScreenRun;
using test::ScreenWorkspace;

std::string u(std::string_view utf8_text) { return std::string(utf8_text); }

using ScreenUiRef = ScreenUi&;

TEST(MainScreen, FirstMessageLineIsTheMemorySize) {
  ScreenWorkspace ws;
  struct Case {
    std::vector<std::string> args;
    const char* line;
  };
  for (const Case& c :
       {Case{{}, "Memory size = 00100000"}, Case{{"-G2A000"}, "Memory size = 0002A000"}}) {
    // HOME/CLR in the menu shows the window; the only line is the newest, at the bottom.
    const ScreenRun r = run_screen(c.args, "{home}x{home}{ctrl-c}");
    ASSERT_GE(r.waits.size(), 2u);
    EXPECT_EQ(r.text(1, 38, 17, 40), std::string(c.line) + std::string(40 - 22, ' '));
    EXPECT_EQ(r.attrs(1, 38, 17, 22), std::string(22, '.'));
    for (int row = 3; row < 17; ++row)
      EXPECT_EQ(r.text(1, 38, row, 40), std::string(40, ' ')) << row;
  }
}

TEST(MainScreen, TitleBarAndDeviceRowsOfTheCurrentDevice) {
  ScreenWorkspace ws;
  const ScreenRun r = run_screen({}, "{ctrl-c}");
  ASSERT_EQ(r.waits.size(), 1u);
  EXPECT_EQ(r.line(0, 0), u(" メニュー画面  {home} コマンド、メッセージ変更"));
  EXPECT_EQ(r.attrs(0, 0, 0, 80), std::string(80, 'R'));
  std::string rule;
  for (int i = 0; i < 34; ++i) rule += u("─");
  EXPECT_EQ(r.text(0, 0, 1, 36), u("╭") + rule + u("╮"));
  EXPECT_EQ(r.text(0, 0, 20, 36), u("╰") + rule + u("╯"));
  EXPECT_EQ(r.text(0, 0, 10, 1), u("│"));
  EXPECT_EQ(r.text(0, 35, 10, 1), u("│"));
  EXPECT_EQ(r.attrs(0, 0, 1, 36), std::string(36, 'g'));
  EXPECT_EQ(r.attrs(0, 0, 20, 36), std::string(36, 'g'));
  // The name is right-aligned in cells 14-33, its padding blanks in front.
  EXPECT_EQ(r.text(0, 2, 2, 32), u("ＲＯＭ名") + std::string(18, ' ') + "27C256");
  EXPECT_EQ(r.text(0, 2, 3, 32), u("ＲＯＭカテゴリー           27256"));
  EXPECT_EQ(r.text(0, 2, 4, 32), u("ＶＣＣ   6.25V  ＶＰＰ   12.75V "));
  // The pulse width value and "リトライ" share columns 18-20: both show.
  EXPECT_EQ(r.text(0, 2, 5, 32), u("パルス幅 100us  リトライ 25     "));
  EXPECT_EQ(r.text(0, 2, 6, 32), u("追加パルス倍数 00               "));
  for (int row = 2; row <= 6; ++row) EXPECT_EQ(r.attrs(0, 2, row, 32), std::string(32, '.')) << row;
}

TEST(MainScreen, AddressesShowWithLeadingBlanks) {
  ScreenWorkspace ws;
  struct Case {
    const char* option;
    int row;
    const char* shown;
  };
  const Case cases[] = {
      {"-X0", 14, "       0"},     {"-X1A2B", 14, "    1A2B"}, {"-XFFFFFFF", 14, " FFFFFFF"},
      {"-Y10000", 15, "   10000"}, {"-Y", 15, "40000000"},     {"-Z-1", 16, "-0000001"},
      {"-Z100", 16, "     100"},
  };
  for (const Case& c : cases) {
    const ScreenRun r = run_screen({c.option}, "{ctrl-c}");
    EXPECT_EQ(r.text(0, 24, c.row, 8), c.shown) << c.option;
    EXPECT_EQ(r.attrs(0, 2, c.row, 32), std::string(32, '.')) << c.option;
  }
}

TEST(MainScreen, FileNameRowsSplitTwentyAndThirty) {
  ScreenWorkspace ws;
  const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 bytes
  ScreenRun r = run_screen({"-S0", "-T" + name, "-U1", "-V" + std::string(60, 'W')}, "{ctrl-c}");
  EXPECT_EQ(r.text(0, 2, 7, 32), "リード媒体 Binary" + std::string(15, ' '));
  EXPECT_EQ(r.text(0, 2, 8, 32), "ファイル名  ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(r.text(0, 2, 9, 32), "  UVWXY" + std::string(25, ' '));
  // Bytes beyond 50 are not shown; the row ends at column 33.
  EXPECT_EQ(r.text(0, 2, 11, 32), "ファイル名  " + std::string(20, 'W'));
  EXPECT_EQ(r.text(0, 2, 12, 32), "  " + std::string(30, 'W'));
  EXPECT_EQ(r.text(0, 34, 12, 2), " " + std::string("│"));
  // With the memory medium the rows stay blank, name or not.
  r = run_screen({"-S2", "-T" + name}, "{ctrl-c}");
  EXPECT_EQ(r.text(0, 2, 7, 32), "リード媒体 Memory" + std::string(15, ' '));
  EXPECT_EQ(r.text(0, 2, 8, 32), std::string(32, ' '));
  EXPECT_EQ(r.text(0, 2, 9, 32), std::string(32, ' '));
}

// A name is the file system's bytes (UTF-8): the rows show its Shift-JIS
// cells, and a double-byte character that would cross column 20 begins the
// second row instead of being split.
TEST(MainScreen, FileNameRowsShowAUtf8NameAsItsCharacters) {
  ScreenWorkspace ws;
  const ScreenRun r = run_screen({"-S0", "-TABCDEFGHIJKLMNOPQRS" + u("データ.BIN")}, "{ctrl-c}");
  EXPECT_EQ(r.text(0, 2, 8, 32), u("ファイル名  ABCDEFGHIJKLMNOPQRS "));
  EXPECT_EQ(r.text(0, 2, 9, 32), u("  データ.BIN") + std::string(20, ' '));
}

// A shorter name after a longer one: the second row holds only what the
// new name has, nothing of the old one's tail.
TEST(MainScreen, SecondNameRowShowsNoStaleTail) {
  ScreenWorkspace ws;
  test::run_screen(
      {"-S0", "-T" + std::string(45, 'L')}, "{ctrl-c}", [](Context&) {},
      [](Context& cx, ScreenUi& ui) {
        cx.job.read_name = std::string(22, 'S');
        draw_job_panel(cx, ui);
        EXPECT_EQ(screen_text(ui.scr.vram(), 2, 9, 32, false), "  SS" + std::string(28, ' '));
        cx.job.read_name = std::string("SHORT\0LLLLLLLLLLLLLLLLLLLLLLLLLLLLLL", 36);
        draw_job_panel(cx, ui);
        EXPECT_EQ(screen_text(ui.scr.vram(), 2, 8, 32, false),
                  "ファイル名  SHORT" + std::string(15, ' '));
        EXPECT_EQ(screen_text(ui.scr.vram(), 2, 9, 32, false), std::string(32, ' '));
      });
}

TEST(MainScreen, RetryAndMultiplierAsTwoDigitsCategoryByItsNumber) {
  ScreenWorkspace ws;
  ws.patch_cfg(11, 32, "05");  // retry of the current device
  ws.patch_cfg(11, 36, "07");  // over-programming multiplier
  ScreenRun r = run_screen({}, "{ctrl-c}");
  EXPECT_EQ(r.text(0, 27, 5, 2), "05");
  EXPECT_EQ(r.text(0, 17, 6, 2), "07");
  // A category number outside the table shows blanks.
  for (int16_t ctg : {int16_t{48}, int16_t{-1}, int16_t{0x7FFF}}) {
    run_screen(
        {}, "{ctrl-c}", [](Context&) {},
        [ctg](Context& cx, ScreenUi& ui) {
          cx.device.current.ctg = ctg;
          draw_device_panel(cx, ui);
          EXPECT_EQ(screen_text(ui.scr.vram(), 2, 3, 32, false),
                    "ＲＯＭカテゴリー" + std::string(16, ' '))
              << ctg;
        });
  }
}

// Codes read from options or ROM.CFG are looked up only inside their tables.
TEST(MainScreen, MediumNamesByCodeAndCodesWithoutAName) {
  ScreenWorkspace ws;
  struct Case {
    std::vector<std::string> args;
    int row;
    int column;
    const char* shown;
  };
  const Case cases[] = {
      {{"-S4"}, 7, 13, "拡張intel hex "},
      {{"-S5"}, 7, 13, "Intel hex 32  "},
      {{"-S6"}, 7, 13, "Rom           "},
      {{"-S7"}, 7, 13, "No read medium"},  // 7-9 name no read medium
      {{"-S9"}, 7, 13, "No read medium"},
      {{"-SX"}, 7, 13, "              "},  // code 40: outside the table
      {{"-S-"}, 7, 13, "              "},  // code -3
      {{"-U8"}, 10, 13, "Memory verify "},
      {{"-U9"}, 10, 13, "Hex dump      "},
      {{"-U:"}, 10, 13, "              "},  // code 10
      {{"-I1"}, 13, 17, "Memory verify "},
      {{"-I2"}, 13, 17, "              "},
  };
  for (const Case& c : cases) {
    const ScreenRun r = run_screen(c.args, "{ctrl-c}");
    ASSERT_EQ(r.waits.size(), 1u) << c.args[0];
    EXPECT_EQ(r.text(0, c.column, c.row, 14), c.shown) << c.args[0];
  }
}

TEST(MainScreen, ExecModeMenuAndItsKeys) {
  ScreenWorkspace ws;
  // ESC does nothing: the screen stays as it was.
  ScreenRun r = run_screen({}, "{down}{esc}x{ctrl-c}");
  ASSERT_EQ(r.waits.size(), 4u);
  EXPECT_EQ(r.text(0, 38, 2, 34), "╭─Exec mode input               ─╮");
  EXPECT_EQ(r.text(0, 40, 3, 30), "Write rom                     ");
  EXPECT_EQ(r.text(0, 40, 15, 30), "Quit                          ");
  EXPECT_EQ(r.attrs(0, 40, 3, 30), std::string(30, 'y'));
  EXPECT_EQ(r.attrs(1, 40, 4, 30), std::string(30, 'y'));
  EXPECT_EQ(r.waits[2], r.waits[1]);
  EXPECT_EQ(r.waits[3], r.waits[1]);
  EXPECT_EQ(r.status, 0);

  // HOME/CLR: the window replaces the menu, keys are dropped until HOME/CLR
  // again, then the menu is back with the highlight on "Write rom". Every
  // parameter locked: the Write asks no question.
  ws.patch_cfg(4, 0, "11111111");
  r = run_screen({}, "{down}{down}{home}{enter}{esc}w{home}{enter}{enter}{ctrl-c}");
  ASSERT_GE(r.waits.size(), 5u);
  EXPECT_EQ(r.text(3, 37, 2, 16), "╭メッセージ画面 ");
  EXPECT_EQ(r.attrs(3, 38, 2, 40), std::string(40, 'R'));
  EXPECT_EQ(r.waits[4], r.waits[3]);  // RETURN, ESC and "w" changed nothing
  EXPECT_EQ(r.text(7, 40, 3, 30), "Write rom                     ");
  EXPECT_EQ(r.attrs(7, 40, 3, 30), std::string(30, 'y'));
  EXPECT_EQ(r.attrs(7, 40, 5, 30), std::string(30, '.'));
  EXPECT_EQ(r.text(7, 37, 17, 42), std::string(42, ' '));  // the window is gone
  EXPECT_EQ(r.text(7, 37, 18, 42), std::string(42, ' '));
  // RETURN on "Write rom" then asks the Write's confirmation.
  EXPECT_EQ(r.find(40, 22, "Write command ok? {enter}"), 8);
}

TEST(MainScreen, CtrlCInTheMenuLeavesAsQuitDoes) {
  for (const char* script : {"{ctrl-c}",
                             "{up}{down}{down}{down}{down}{down}{down}{down}{down}{down}"
                             "{down}{down}{down}{enter}"}) {
    ScreenWorkspace ws;
    const std::string before = ws.read("ROM.CFG");
    const ScreenRun r = run_screen({"-X1234"}, script);
    EXPECT_EQ(r.status, 0) << script;
    EXPECT_EQ(r.keys_left, 0u);
    // Saved, the screen cleared, the cursor shown.
    EXPECT_NE(ws.read("ROM.CFG"), before);
    EXPECT_NE(ws.read("ROM.CFG").find("00001234"), std::string::npos);
    for (int row = 0; row < 24; ++row) EXPECT_EQ(screen_line(r.end, row), "") << row;
    EXPECT_EQ(attr_line(r.end, 5), std::string(80, '.'));
    EXPECT_TRUE(r.end.cursor_visible);
    EXPECT_FALSE(r.waits.back().cursor_visible);
  }
}

TEST(MainScreen, IllegalModePostsAnAlertLine) {
  ScreenWorkspace ws;
  for (const char* mode : {"-MZZ", "-MRP"}) {
    const ScreenRun r = run_screen({mode}, "{home}{home}{ctrl-c}");
    ASSERT_GE(r.waits.size(), 2u) << mode;
    EXPECT_EQ(r.text(1, 38, 17, 20), "Illegal mode setting") << mode;
    EXPECT_EQ(r.attrs(1, 38, 17, 20), std::string(20, 'r')) << mode;
    EXPECT_EQ(r.find(40, 22, "Command message"), -1) << mode;
  }
}

// Keys from the exec-mode menu to "Parameter change" and to item n of its list.
std::string to_parameter(int n) {
  std::string keys;
  for (int i = 0; i < 11; ++i) keys += "{down}";
  keys += "{enter}";
  for (int i = 0; i < n; ++i) keys += "{down}";
  return keys + "{enter}";
}

TEST(ParameterChange, LockingTopAddressTurnsItsRowCyanAndIsSaved) {
  ScreenWorkspace ws;
  const std::string before = ws.read("ROM.CFG");
  const std::string script = to_parameter(4) + "{down}{enter}" +  // ロックON
                             "{down}{down}{enter}" +              // Quit
                             "{down}{down}{down}{down}{enter}" +  // the list's Quit
                             "{ctrl-c}";
  const ScreenRun r = run_screen({}, script);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.keys_left, 0u);
  // The list, the change menu beside it and the parameter's name on the title bar.
  const int change = r.find(65, 3, "値変更");
  ASSERT_GE(change, 0);
  EXPECT_EQ(r.text(change, 38, 2, 24), "╭─パラメーター変更    ─╮");
  EXPECT_EQ(r.text(change, 40, 7, 20), "Top address         ");
  EXPECT_EQ(r.attrs(change, 40, 7, 20), std::string(20, 'y'));
  EXPECT_EQ(r.text(change, 63, 2, 16), "╭─変更Menu    ─╮");
  EXPECT_EQ(r.text(change, 50, 0, 20), "Top address         ");
  EXPECT_EQ(r.attrs(change, 0, 0, 80), std::string(80, 'R'));
  EXPECT_EQ(r.attrs(change, 2, 14, 32), std::string(32, '.'));
  // After ロックON: row 14 cyan, the other rows as they were, the name still shown.
  const std::size_t locked = static_cast<std::size_t>(change) + 2;
  EXPECT_EQ(r.attrs(locked, 2, 14, 11), std::string(11, 'c'));  // "Top address"
  EXPECT_EQ(r.attrs(locked, 24, 14, 8), std::string(8, 'c'));   // its value
  EXPECT_EQ(r.attrs(locked, 2, 15, 32), std::string(32, '.'));
  EXPECT_EQ(r.attrs(locked, 2, 13, 32), std::string(32, '.'));
  EXPECT_EQ(r.text(locked, 50, 0, 20), "Top address         ");
  EXPECT_EQ(r.attrs(locked, 65, 4, 12), std::string(12, 'y'));  // the menu kept its place
  // Back in the exec-mode menu: the list is gone, the window hidden, the
  // title bar without a name.
  const ScreenRun::Wait last = r.waits.size() - 1;
  EXPECT_EQ(r.text(last, 40, 3, 30), "Write rom                     ");
  EXPECT_EQ(r.attrs(last, 40, 3, 30), std::string(30, 'y'));
  EXPECT_EQ(r.text(last, 37, 17, 42), std::string(42, ' '));
  for (int row = 2; row <= 7; ++row)
    EXPECT_EQ(r.text(last, 72, row, 7), std::string(7, ' ')) << row;
  EXPECT_EQ(r.text(last, 50, 0, 20), std::string(20, ' '));
  EXPECT_EQ(r.attrs(last, 24, 14, 8), std::string(8, 'c'));
  // ROM.CFG: the lock digits, every other byte of the header as it was.
  const std::string after = ws.read("ROM.CFG");
  EXPECT_EQ(after.substr(66 * 4, 8), "00001000");
  EXPECT_EQ(after.substr(0, 66 * 4), before.substr(0, 66 * 4));
  EXPECT_EQ(after.substr(66 * 9), before.substr(66 * 9));
}

// "値変更" asks the parameter with its lock off and gives the lock back.
TEST(ParameterChange, ChangingALockedValueLeavesItLocked) {
  ScreenWorkspace ws;
  ws.patch_cfg(4, 0, "00001000");
  // 値変更, the top address question ("1A" and RETURN), then ESC twice.
  const std::string script = to_parameter(4) + "{enter}1A{enter}" + "{esc}" + "{esc}" + "{ctrl-c}";
  int16_t lock_during = -1;
  const ScreenRun r = run_screen(
      {}, script, [](Context&) {},
      [&](Context& cx, ScreenUi&) { lock_during = cx.job.param_lock[4]; });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(lock_during, 1);
  EXPECT_EQ(ws.read("ROM.CFG").substr(66 * 4, 8), "00001000");
  EXPECT_EQ(ws.read("ROM.CFG").substr(66 * 6 + 6, 8), "0000001A");  // the value changed
  // ESC in the change menu: the name leaves the title bar; ESC in the list
  // leaves the command; the next main screen covers the list.
  const ScreenRun::Wait last = r.waits.size() - 1;
  EXPECT_EQ(r.text(last, 50, 0, 20), std::string(20, ' '));
  EXPECT_EQ(r.text(last, 38, 2, 34), "╭─Exec mode input               ─╮");
  for (int row = 2; row <= 7; ++row)
    EXPECT_EQ(r.text(last, 72, row, 7), std::string(7, ' ')) << row;
}

// Seen from the question: the lock is off while it asks, job_error cleared.
TEST(ParameterChange, TheQuestionRunsUnlockedWithoutAnEarlierError) {
  test::UiFixture f;
  Context cx(Program::romwriter);
  struct Probe : ScreenFrontEnd {
    using ScreenFrontEnd::ScreenFrontEnd;
    Context* cx = nullptr;
    ScreenUi* ui_of = nullptr;
    std::vector<std::string> asked;
    int ask_top() override {
      asked.push_back("top lock " + std::to_string(cx->job.param_lock[4]) + " error " +
                      std::to_string(cx->job.job_error) + " in " +
                      std::to_string(ui_of->in_param_change));
      return 0;
    }
    int ask_alignment() override {
      asked.push_back("alignment");
      return 0;
    }
  } fe(cx, f.ui);
  fe.cx = &cx;
  fe.ui_of = &f.ui;
  cx.fe = &fe;
  cx.job.param_lock[4] = 1;
  cx.job.job_error = -1;
  f.type("{enter}{down}{down}{down}{enter}");  // 値変更, Quit
  change_one_parameter(cx, f.ui, 4);
  f.type("{enter}{down}{enter}{down}{enter}{down}{enter}");  // 値変更, ロックON, ロックOFF, Quit
  change_one_parameter(cx, f.ui, 7);
  // Through the command: in_param_change is 1 while it runs, 0 after ESC.
  f.type("{down}{down}{down}{down}{enter}{enter}{down}{down}{down}{enter}{esc}");
  parameter_change(cx, f.ui);
  EXPECT_EQ(fe.asked, (std::vector<std::string>{"top lock 0 error 0 in 0", "alignment",
                                                "top lock 0 error 0 in 1"}));
  EXPECT_EQ(cx.job.param_lock[4], 1);
  EXPECT_EQ(cx.job.param_lock[7], 0);
  EXPECT_EQ(f.ui.in_param_change, 0);
  EXPECT_EQ(f.keys.remaining(), 0u);
}

TEST(CommandLoopScreen, PauseFollowsEachOfTheNineOperationsOnly) {
  ScreenWorkspace ws;
  ws.patch_cfg(4, 0, "11111111");  // locked or given: no operation asks a question
  struct Case {
    const char* mode;
    bool pause;
  };
  const Case cases[] = {
      {"W", true},   {"R", true},   {"E", true},   {"RE", true}, {"V", true},
      {"C", true},   {"WR", true},  {"RR", true},  {"ME", true}, {"FS", false},
      {"RD", false}, {"PC", false}, {"HP", false}, {"H", false}, {"ZZ", false},
  };
  for (const Case& c : cases) {
    // RETURN answers a confirmation and the pause; ESC leaves "Parameter
    // change" and the two editors.
    const std::string_view m = c.mode;
    const bool pc = m == "PC" || m == "FS" || m == "RD";
    const ScreenRun r = run_screen(
        {std::string("-M") + c.mode, "-Q", "-S0", "-TIN.BIN", "-U0", "-VOUT.BIN", "-A0", "-D0"},
        pc ? "{esc}{esc}{esc}" : "{enter}{enter}");
    EXPECT_EQ(r.status, 0) << c.mode;
    EXPECT_EQ(r.count(40, 22, "Command message {enter}"), c.pause ? 1 : 0) << c.mode;
    const int k = r.find(40, 22, "Command message {enter}");
    if (k >= 0) {
      EXPECT_EQ(r.attrs(static_cast<std::size_t>(k), 40, 22, 23), std::string(23, 'c')) << c.mode;
      // The message window is shown while the pause waits.
      EXPECT_EQ(r.text(static_cast<std::size_t>(k), 37, 2, 16), "╭メッセージ画面 ") << c.mode;
      EXPECT_EQ(static_cast<std::size_t>(k), r.waits.size() - 1) << c.mode;
    }
  }
}

// The Erase check asks on row 23 in its own colour, the others on row 22.
TEST(CommandLoopScreen, ConfirmationsAtTheirPlace) {
  ScreenWorkspace ws;
  ws.patch_cfg(4, 0, "11111111");  // no question before the confirmation
  struct Case {
    const char* mode;
    const char* text;
    int row;
    uint8_t attr;
  };
  const Case cases[] = {
      {"E", "Erase check ok? {enter}", 23, 0xC1},
      {"V", "Verify command ok? {enter}", 22, 0xA1},
      {"ME", "Memory erase ok? {enter}", 22, 0xA1},
  };
  for (const Case& c : cases) {
    const ScreenRun r = run_screen({std::string("-M") + c.mode, "-Q", "-S2"}, "{esc}{enter}");
    const int k = r.find(40, c.row, c.text);
    ASSERT_GE(k, 0) << c.mode;
    const auto n = static_cast<int>(std::string_view(c.text).size());
    for (int col = 40; col < 40 + n; ++col)
      EXPECT_EQ(r.waits[static_cast<std::size_t>(k)].at(col, c.row).attr, c.attr) << c.mode << col;
    // ESC is no: nothing ran; the prompt is gone at the pause.
    EXPECT_EQ(r.text(r.waits.size() - 1, 40, c.row == 22 ? 23 : 22, 30).substr(0, 5),
              c.row == 22 ? "     " : "Comma")
        << c.mode;
  }
}

// With every parameter locked, a Write chosen from the menu asks nothing:
// the first key after the menu answers its confirmation.
TEST(ParameterChange, LockedParametersAreNotAskedByAWrite) {
  ScreenWorkspace ws;
  ws.patch_cfg(4, 0, "11111111");
  ws.patch_cfg(6, 0, "3 3 0 00000000 00008000 00000000");
  ws.patch_cfg(8, 0, "pattern27256.hex");
  const ScreenRun r = run_screen({}, "{enter}{enter}{enter}{ctrl-c}");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.keys_left, 0u);
  ASSERT_EQ(r.waits.size(), 4u);
  EXPECT_EQ(r.text(1, 40, 22, 25), "Write command ok? {enter}");
  EXPECT_EQ(r.text(2, 40, 22, 23), "Command message {enter}");
  EXPECT_EQ(ws.read("SOCKET.BIN").size(), 0x8000u);
  EXPECT_EQ(ws.read("ROM.CFG").substr(66 * 4, 8), "11111111");
}

// The other parameters locked in ROM.CFG, top address locked with the keys:
// the Write chosen next goes straight to its confirmation, and the top
// address question never shows.
TEST(ParameterChange, LockedTopAddressIsNotAskedByTheNextWrite) {
  ScreenWorkspace ws;
  ws.patch_cfg(4, 0, "11110111");
  ws.patch_cfg(6, 0, "3 3 0 00000000 00008000 00000000");
  ws.patch_cfg(8, 0, "pattern27256.hex");
  const std::string script = to_parameter(4) + "{down}{enter}" + "{down}{down}{enter}" +
                             "{down}{down}{down}{down}{enter}" +  // lock, Quit, Quit
                             "{enter}{enter}{enter}{ctrl-c}";     // Write, confirm, pause
  const ScreenRun r = run_screen({}, script);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.keys_left, 0u);
  EXPECT_GE(r.find(40, 22, "Write command ok? {enter}"), 0);
  EXPECT_GE(r.find(40, 22, "Command message {enter}"), 0);
  EXPECT_EQ(r.find(48, 21, "Top"), -1);  // the question's frame title
  EXPECT_EQ(ws.read("SOCKET.BIN").size(), 0x8000u);
  EXPECT_EQ(ws.read("ROM.CFG").substr(66 * 4, 8), "11111111");
}

}  // namespace
}  // namespace rw

#include "platform/terminal/terminal_renderer.h"

#include <gtest/gtest.h>

#include "core/base/text/sjis.h"
#include "core/base/text/strf.h"
#include "fullscreen/screen/menu.h"
#include "platform/terminal/screen_dump.h"
#include "support/ui_fixture.h"
#include "vt_emulator.h"

namespace rw {
namespace {

struct Renderer : test::UiFixture, ::testing::Test {
  TerminalRenderer renderer;
  test::VtEmulator vt{80, 25};
  std::string render(int columns = 80, int rows = 25) {
    std::string out;
    renderer.render(ui.scr.vram(), columns, rows, out);
    vt.feed(out);
    return out;
  }
  void SetUp() override { render(); }  // the first frame: everything
};

TEST_F(Renderer, FirstFrameClearsAndDrawsEveryCell) {
  test::VtEmulator fresh(80, 25);
  TerminalRenderer r;
  std::string out;
  r.render(ui.scr.vram(), 80, 25, out);
  EXPECT_EQ(out.substr(0, 11), "\x1b[0m\x1b[H\x1b[2J");
  fresh.feed(out);
  EXPECT_EQ(fresh.errors, "");
  EXPECT_TRUE(fresh.cursor_visible);
  EXPECT_EQ(fresh.cursor_row, 24);
}

TEST_F(Renderer, OneChangedCellIsOneMoveOneColourOneCharacter) {
  ui.scr.yprt(5, 3, 'A', 0x41);
  EXPECT_EQ(render(), "\x1b[4;6H\x1b[0;31mA\x1b[0m\x1b[25;1H");
  EXPECT_EQ(render(), "");
  ui.scr.cursor_hide();
  EXPECT_EQ(render(), "\x1b[?25l");
  ui.scr.yprt(6, 3, 'B', 0xC9);  // yellow underlined, next to the last one
  ui.scr.yprt(7, 3, 'C', 0xE5);
  ui.scr.yprt(8, 3, 'D', 0xA3);  // cyan blinking
  EXPECT_EQ(render(), "\x1b[4;7H\x1b[0;4;33mB\x1b[0;7mC\x1b[0;5;36mD\x1b[0m");
  ui.scr.cursor_show();
  EXPECT_EQ(render(), "\x1b[25;1H\x1b[?25h");
}

TEST_F(Renderer, FrameAndKanjiAsATerminalGetsThem) {
  ui.scr.draw_frame(0, 1, 4, 3, 0x81);
  ui.scr.put_text(1, 2, 2, sjis("画"), 0xE1);
  EXPECT_EQ(render(),
            "\x1b[2;1H\x1b[0;32m╭──╮"
            "\x1b[3;1H│\x1b[0m画\x1b[0;32m│"
            "\x1b[4;1H╰──╯\x1b[0m\x1b[25;1H");
  // Replacing the kanji's right half redraws the pair's left cell too.
  ui.scr.yprt(2, 2, 'x', 0xE1);
  EXPECT_EQ(render(), "\x1b[3;2H\x1b[0m x\x1b[25;1H");
}

TEST_F(Renderer, InvisibleCellsAreBlankAndControlCodesNeverReachTheTerminal) {
  ui.scr.yprt(0, 5, 'S', 0xE0);     // not visible
  ui.scr.yprt(1, 5, 0x1B, 0xE1);    // ESC typed into a raw input
  ui.scr.yprt(2, 5, 0x07, 0xE1);    // BEL
  ui.scr.yprt(3, 5, 0x00B1, 0xE1);  // half-width katakana
  ui.scr.yprt(4, 5, 0x7F, 0xE1);    // DEL, as the hex editor's character column holds it
  ui.scr.yprt(5, 5, 0x1F, 0xE1);
  ui.scr.yprt(6, 5, 0x20, 0xE1);
  ui.scr.yprt(7, 5, 0xFE, 0xE1);  // a graphic without a one-column form
  // Control codes show blank, as the character column shows them.
  render();
  EXPECT_EQ(vt.line(5).substr(0, 12), "   ｱ   ?") << vt.line(5);
  EXPECT_EQ(vt.errors, "");
}

TEST_F(Renderer, AmbiguousWidthSymbolsCannotShiftTheRow) {
  ui.scr.put_text(0, 7, 3, sjis("○A"), 0xE1);
  EXPECT_EQ(render(), "\x1b[8;1H\x1b[0m  \x1b[8;1H○\x1b[8;3HA\x1b[25;1H");
  EXPECT_EQ(vt.line(7), "○ A");  // drawn one column wide, the rest stays in place
}

TEST_F(Renderer, FrameMenuAndMessageWindowShowAsOnTheScreen) {
  ui.scr.title_bar(sjis(" メニュー画面  {home} コマンド、メッセージ変更"));
  ui.scr.draw_frame(0, 1, 36, 20, 0x81);
  ui.menus[14].item_text = [](int i) { return strf("Command %-22d", i); };
  menu_open(ui, 14, "Exec mode input                    ", 13);
  type("{down}{down}x");
  int index = 0, key = 0;
  menu_select(ui, 14, "Exec mode input                    ", index, key);
  std::string first = render();
  EXPECT_EQ(vt.errors, "");
  for (int r = 0; r < 24; ++r) EXPECT_EQ(vt.line(r), line(r)) << "row " << r;
  // Colours: green frames, the highlighted row yellow and underlined, the
  // title bar and menu title reversed.
  EXPECT_EQ(vt.at(0, 1).fg, 32);
  EXPECT_EQ(vt.at(38, 2).fg, 32);
  EXPECT_TRUE(vt.at(40, 2).reverse);
  EXPECT_TRUE(vt.at(0, 0).reverse);
  EXPECT_EQ(vt.at(40, 5).fg, 33);
  EXPECT_TRUE(vt.at(40, 5).underline);
  EXPECT_EQ(vt.at(40, 4).fg, 39);
  EXPECT_FALSE(vt.at(40, 4).underline);
  EXPECT_EQ(render(), "");

  // The message window over the menu: only its cells are sent.
  menu_close(ui, 14);
  ui.log.msg_push("Verify error", 0x41);
  ui.log.msg_show(ui.scr);
  std::string second = render();
  EXPECT_EQ(vt.errors, "");
  for (int r = 0; r < 24; ++r) EXPECT_EQ(vt.line(r), line(r)) << "row " << r;
  EXPECT_EQ(vt.at(38, 17).fg, 31);
  EXPECT_EQ(vt.line(17).substr(vt.line(17).size() - 3), "│");
  EXPECT_EQ(second.find("\x1b[1;"), std::string::npos);  // the title bar is unchanged
  EXPECT_EQ(second.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(render(), "");
}

TEST_F(Renderer, RowTwentyFourIsLeftToTheTerminal) {
  vt.feed("\x1b[25;1Hshell line");
  ui.scr.vram().at(0, 24) = {'Z', 0xE1};
  ui.scr.clear_screen();
  render();
  EXPECT_EQ(vt.line(24), "shell line");
}

// The hex editor's row: drawn while the screen holds it, changes drawn as
// on any row, and gone (the whole screen redrawn) once it is given back.
TEST_F(Renderer, RowTwentyFourIsDrawnWhileTheScreenHoldsIt) {
  vt.feed("\x1b[25;1Hshell line");
  ui.scr.cursor_hide();
  ui.scr.put_last_row("Rom 27C256", 0xE1);
  ui.scr.yprt(0, 3, 'A', 0xE1);
  render();
  EXPECT_EQ(vt.line(24), "Rom 27C256");
  EXPECT_EQ(vt.line(3).substr(0, 1), "A");
  ui.scr.put_last_row("Memory", 0xE1);
  render();
  EXPECT_EQ(vt.line(24), "Memory");
  ui.scr.release_last_row();
  EXPECT_NE(render().find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(vt.line(24), "");
  EXPECT_EQ(vt.line(3).substr(0, 1), "A");
  EXPECT_EQ(vt.errors, "");
}

TEST_F(Renderer, SmallTerminalGetsAMessageThenTheWholeScreen) {
  ui.scr.put_text(0, 3, 5, "hello", 0xE1);
  std::string out = render(79, 30);
  EXPECT_EQ(out, "\x1b[0m\x1b[H\x1b[2J" + TerminalRenderer::too_small_message(79, 30));
  EXPECT_EQ(vt.line(0),
            "romwriter needs a terminal of at least 80 x 25 characters; this one has 79 x 30.");
  EXPECT_EQ(render(79, 30), "");  // said once per size
  EXPECT_NE(render(100, 24), "");
  render(120, 40);
  EXPECT_EQ(vt.line(3), "hello");
  EXPECT_EQ(vt.line(0), "");
  EXPECT_EQ(render(120, 40), "");
}

TEST_F(Renderer, InvalidateRedrawsEverything) {
  vt.feed("\x1b[10;10Hgarbage");
  renderer.invalidate();
  render();
  EXPECT_EQ(vt.line(9), "");
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// Random edits - ANK, graphics, katakana, control codes, kanji pairs, lone
// kanji halves, invisible and coloured cells - each followed by a frame: the
// terminal must always show exactly the screen.
TEST(RendererRandom, IncrementalFramesAlwaysShowTheScreen) {
  const uint16_t kanji[] = {0x6812, 0x4C2C, 0x2110, 0x6105};  // left halves
  const uint8_t attrs[] = {0xE1, 0xE5, 0xA1, 0x81, 0xC9, 0x41, 0xE0, 0x23, 0x4F};
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  TextVram vram;
  TerminalRenderer renderer;
  test::VtEmulator vt(80, 25);
  for (int frame = 0; frame < 300; ++frame) {
    int edits = static_cast<int>(next(40));
    for (int e = 0; e < edits; ++e) {
      int c = static_cast<int>(next(80)), r = static_cast<int>(next(24));
      uint8_t a = attrs[next(9)];
      switch (next(5)) {
        case 0:
          vram.at(c, r) = {static_cast<uint16_t>(0x20 + next(0x5F)), a};
          break;
        case 1:
          vram.at(c, r) = {static_cast<uint16_t>(next(256)), a};
          break;
        case 2:
        case 3: {
          uint16_t k = kanji[next(4)];
          vram.at(c, r) = {k, a};
          if (c + 1 < 80 && next(8) != 0) vram.at(c + 1, r) = {static_cast<uint16_t>(k | 0x80), a};
          break;
        }
        default:
          vram.at(c, r) = {static_cast<uint16_t>(kanji[next(4)] | 0x80), a};
          break;
      }
    }
    vram.cursor_visible = next(2) == 0;
    std::string out;
    renderer.render(vram, 80, 25, out);
    vt.feed(out);
    ASSERT_EQ(vt.errors, "") << "frame " << frame;
    for (int r = 0; r < 24; ++r)
      ASSERT_EQ(vt.line(r), screen_line(vram, r)) << "frame " << frame << " row " << r;
    ASSERT_EQ(vt.cursor_visible, vram.cursor_visible) << "frame " << frame;
    for (int r = 0; r < 24; ++r) {
      for (int c = 0; c < 80; ++c) {
        if (vt.at(c, r).wide_right) continue;
        uint8_t a = vram.at(c, r).attr;
        if ((a & 1) == 0) a = 0;
        int colour = ((a >> 6) & 1) | ((a >> 7) & 1) << 1 | ((a >> 5) & 1) << 2;
        int fg = a == 0 || colour == 7 ? 39 : 30 + colour;
        const test::VtCell& v = vt.at(c, r);
        ASSERT_EQ((std::array{v.fg, int(v.underline), int(v.blink), int(v.reverse)}),
                  (std::array{fg, (a >> 3) & 1, (a >> 1) & 1, (a >> 2) & 1}))
            << "frame " << frame << " cell " << c << "," << r;
      }
    }
    std::string again;
    renderer.render(vram, 80, 25, again);
    ASSERT_EQ(again, "") << "frame " << frame;
  }
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// A Shift-JIS terminal gets the text's own bytes; the one-column graphics,
// whose Shift-JIS forms take two columns, become ASCII so that every row
// keeps its 80 columns.
TEST(SjisRenderer, TextAsItsOwnBytesGraphicsAsAscii) {
  test::UiFixture f;
  f.ui.scr.put_field(0, 2, 8, sjis("表ｱA"), 0xE1);
  f.ui.scr.draw_frame(10, 2, 3, 3, 0x81);
  f.ui.scr.yprt(20, 2, 0x87, 0xE1);  // a full block
  TerminalRenderer r(true);
  std::string out;
  r.render(f.ui.scr.vram(), 80, 25, out);
  EXPECT_NE(out.find(sjis("表ｱA")), std::string::npos);
  EXPECT_NE(out.find("+-+"), std::string::npos);
  EXPECT_NE(out.find("|"), std::string::npos);
  EXPECT_NE(out.find("#"), std::string::npos);
  for (std::string_view utf8 : {"表", "╭", "─", "│", "█"})
    EXPECT_EQ(out.find(utf8), std::string::npos) << utf8;
}

}  // namespace
}  // namespace rw

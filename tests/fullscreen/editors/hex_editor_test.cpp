#include "fullscreen/editors/hex_editor.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "core/base/text/hex_text.h"
#include "core/transfer/buffer_memory.h"
#include "editor_fixture.h"

namespace rw {
namespace {

using test::read_file;

// The cursor: the one cell of the dump rows in attribute E5h, as (line, column).
std::pair<int, int> cursor_of(const TextVram& v) {
  std::pair<int, int> at{-1, -1};
  int found = 0;
  for (int row = 1; row <= 20; ++row)
    for (int col = 0; col < 80; ++col)
      if (v.at(col, row).attr == attr_white_reverse) {
        ++found;
        at = {row - 1, (col - 10) / 3};
      }
  return found == 1 ? at : std::pair<int, int>{-found, -found};
}

// The address shown on line n (row 1 + n).
std::string line_address(const TextVram& v, int n) { return screen_text(v, 1, 1 + n, 8); }

struct HexEditorTest : test::EditorFixture {
  // Runs the editor on the part `name` with the keys after the target menu;
  // the script must end the editor.
  int on_part(const std::string& name, std::string_view keys_after,
              std::vector<std::string> sim = {}) {
    // The 27256 with 10 tries of 2.5 ms: its longest over-programming pulse
    // (3 x 10 periods, 75 ms) is one the part takes.
    std::vector<test::CfgRecord> records = test::editor_records();
    for (test::CfgRecord& r : records) {
      if (r.name == "27256") r.retry = 10;
    }
    workspace(records);
    sim_board(std::move(sim));
    device_answer(name);
    type("{enter}");
    type(keys_after);
    const int r = hex_editor(cx, ui);
    // No rule of the part may be broken (the specified sequences' warnings
    // aside), not even by the over-programming pulse of all the tries that
    // ends a cell that never takes its byte.
    EXPECT_EQ(board->counters().violations(), 0u);
    return r;
  }
  int on_memory(int32_t size, std::string_view keys_after) {
    workspace();
    cx.job.mem_size = size;
    EXPECT_EQ(buffer_alloc(cx), 0);
    for (int32_t a = 0; a < cx.buffer.page_count() * BufferMemory::kPageSize; ++a)
      cx.buffer.put(a, 0xFF);
    type("{down}{enter}");
    type(keys_after);
    return hex_editor(cx, ui);
  }
  uint8_t part(int32_t a) const { return board->contents().at(static_cast<std::size_t>(a)); }
};

TEST_F(HexEditorTest, LayoutFrameAndCursorOnAddress20h) {
  EXPECT_EQ(on_part("27256", "{esc}"), 0);
  const TextVram& v = at_wait(1);  // the editor's first key
  EXPECT_EQ(cursor_of(v), std::make_pair(2, 0));
  EXPECT_EQ(v.at(10, 3).attr, attr_white_reverse);
  EXPECT_EQ(v.at(11, 3).attr, attr_white);
  for (int n = 0; n < 20; ++n) EXPECT_EQ(line_address(v, n), ltohs(8, 16 * n)) << n;
  EXPECT_EQ(screen_text(v, 10, 1, 47), "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF");
  // Frame characters and the heading.
  for (int row = 1; row <= 20; ++row) {
    EXPECT_EQ(v.at(0, row).code, 0x97);
    EXPECT_EQ(v.at(9, row).code, 0x96);
    EXPECT_EQ(v.at(57, row).code, 0x96);
    EXPECT_EQ(v.at(74, row).code, 0x88);
  }
  for (int col = 1; col <= 73; ++col) {
    EXPECT_EQ(v.at(col, 21).code, 0x94);
    EXPECT_EQ(v.at(col, 0).attr, attr_white_reverse) << col;
  }
  // The frame is drawn with the box-drawing rules, as the menus' frames are.
  EXPECT_EQ(screen_text(v, 0, 1, 1), "│");
  EXPECT_EQ(screen_text(v, 74, 1, 1), "│");
  EXPECT_EQ(screen_text(v, 1, 21, 3), "───");
  EXPECT_EQ(v.at(0, 0).attr, attr_white);
  EXPECT_EQ(v.at(74, 0).attr, attr_white);
  EXPECT_EQ(v.at(11, 0).code, '0');
  EXPECT_EQ(v.at(11 + 3 * 15, 0).code, 'F');
  EXPECT_EQ(screen_text(v, 58, 0, 16), "0123456789ABCDEF");
  EXPECT_EQ(screen_line(v, 22), " {esc}:quit J:jump Z:bottom (0-F):data {enter}:write");
  EXPECT_EQ(v.at(74, 3).attr, attr_white);  // only the cursor cell is reversed on the dump
}

// Where the keys leave the page and the cursor, on a 27256 (highest byte
// address 7FFFh) and a 2716 (7FFh).
struct MoveCase {
  const char* part;
  const char* keys;
  int32_t page_top;
  int line;
  int column;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.part << " " << c.keys; }

class HexEditorMoves : public HexEditorTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(HexEditorMoves, PageAndCursor) {
  const MoveCase& c = GetParam();
  EXPECT_EQ(on_part(c.part, std::string(c.keys) + "{esc}"), 0);
  const TextVram& v = last_wait();
  EXPECT_EQ(line_address(v, 0), ltohs(8, c.page_top));
  EXPECT_EQ(line_address(v, 19), ltohs(8, c.page_top + 0x130));
  EXPECT_EQ(cursor_of(v), std::make_pair(c.line, c.column));
}

std::string repeat(const char* key, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += key;
  return s;
}

const std::string k_down_200 = repeat("{down}", 200);
const std::string k_up_30 = "J104{enter}" + repeat("{up}", 30);
const std::string k_right_row = repeat("{right}", 16);
const std::string k_z_down = "Z" + repeat("{down}", 30) + repeat("{right}", 20);

INSTANTIATE_TEST_SUITE_P(
    Keys, HexEditorMoves,
    ::testing::Values(
        MoveCase{"27256", "Z", 0x7EC0, 2, 0},             // cursor on 7EE0h
        MoveCase{"27256", "J1234{enter}", 0x11A0, 9, 4},  // middle line
        MoveCase{"27256", "j10{enter}", 0, 1, 0},
        MoveCase{"27256", "J8000{enter}", 0, 0, 0},  // beyond the part: 0
        MoveCase{"27256", "J-10{enter}", 0, 0, 0},   // below 0: 0
        MoveCase{"27256", "J7FFF{enter}", 0x7EC0, 19, 15},
        MoveCase{"27256", "J7F5B{enter}", 0x7EC0, 9, 11},  // first line of the bottom page's jumps
        MoveCase{"27256", "J7F4B{enter}", 0x7EB0, 9, 11},
        MoveCase{"27256", "J12G4{enter}", 0, 1, 2},          // the digits before a bad one
        MoveCase{"2716", k_down_200.c_str(), 0x6C0, 19, 0},  // stops at 7F0h
        MoveCase{"27256", k_up_30.c_str(), 0, 0, 4},        // scrolls back to 0, then the top lines
        MoveCase{"27256", "{up}{up}{up}{left}", 0, 0, 0},   // nothing before address 0
        MoveCase{"27256", k_right_row.c_str(), 0, 3, 0},    // -> wraps to the next line
        MoveCase{"27256", "{left}", 0, 1, 15},              // <- wraps to the line above
        MoveCase{"2716", k_z_down.c_str(), 0x6C0, 19, 15},  // never past the last byte
        MoveCase{"27256", "GQ!", 0, 2, 0}));                // other keys do nothing

TEST_F(HexEditorTest, DownScrollsTheDumpOnceTheCursorReachesLine17) {
  EXPECT_EQ(on_part("27256", repeat("{down}", 16) + "{esc}"), 0);
  const TextVram& at17 = at_wait(16);
  EXPECT_EQ(cursor_of(at17), std::make_pair(17, 0));
  EXPECT_EQ(line_address(at17, 0), "00000000");
  const TextVram& scrolled = last_wait();
  EXPECT_EQ(cursor_of(scrolled), std::make_pair(17, 0));
  EXPECT_EQ(line_address(scrolled, 0), "00000010");
  EXPECT_EQ(line_address(scrolled, 19), "00000140");
  EXPECT_EQ(scrolled.at(0, 1).code, 0x97);  // the frame moved with the lines and is whole
  EXPECT_EQ(scrolled.at(74, 20).code, 0x88);
}

// Up keeps two lines above the cursor while the page can scroll: from line 9
// (a jump to 1234h) seven Up keys take the cursor to line 2 with the page
// where it was; the eighth scrolls the page down a line instead.
TEST_F(HexEditorTest, UpScrollsTheDumpOnceTheCursorReachesLine2) {
  EXPECT_EQ(on_part("27256", "J1234{enter}" + repeat("{up}", 8) + "{esc}"), 0);
  // Wait 0 is the target menu's, 1-6 those of J, 1, 2, 3, 4 and RETURN.
  const std::size_t jumped = 7;
  for (int ups = 0; ups <= 7; ++ups) {
    const TextVram& v = at_wait(jumped + static_cast<std::size_t>(ups));
    EXPECT_EQ(cursor_of(v), std::make_pair(9 - ups, 4)) << ups << " up";
    EXPECT_EQ(line_address(v, 0), "000011A0") << ups << " up";
  }
  const TextVram& scrolled = last_wait();
  EXPECT_EQ(cursor_of(scrolled), std::make_pair(2, 4));
  EXPECT_EQ(line_address(scrolled, 0), "00001190");
  EXPECT_EQ(line_address(scrolled, 19), "000012C0");
  EXPECT_EQ(scrolled.at(0, 20).code, 0x97);  // the frame moved with the lines and is whole
  EXPECT_EQ(scrolled.at(74, 1).code, 0x88);
}

// Byte entry on a blank 27256 from the cursor's first place (address 20h).
struct EntryCase {
  const char* keys;
  std::map<int32_t, uint8_t> written;  // the part's bytes that are no longer FFh
  int line;
  int column;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.keys; }

class HexEditorEntry : public HexEditorTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(HexEditorEntry, WritesOnlyConfirmedBytes) {
  const EntryCase& c = GetParam();
  EXPECT_EQ(on_part("27256", std::string(c.keys) + "{esc}"), 0);
  // The image file is written when a changed part is powered down.
  std::string image = read_file("PART.BIN");
  if (c.written.empty() && image.empty())
    image.assign(board->contents().begin(), board->contents().end());
  ASSERT_EQ(image.size(), 0x8000u);
  for (int32_t a = 0; a < 0x8000; ++a) {
    const auto it = c.written.find(a);
    const uint8_t want = it == c.written.end() ? 0xFF : it->second;
    ASSERT_EQ(static_cast<uint8_t>(image[static_cast<std::size_t>(a)]), want) << std::hex << a;
  }
  EXPECT_EQ(cursor_of(last_wait()), std::make_pair(c.line, c.column));
  EXPECT_FALSE(fe.posted_text("Can't writed"));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HexEditorEntry,
    ::testing::Values(
        EntryCase{"A5{enter}", {{0x20, 0xA5}}, 2, 1},
        EntryCase{"{up}{up}{right}{right}{right}A5{enter}", {{0x03, 0xA5}}, 0, 4},
        EntryCase{"a5{enter}", {{0x20, 0xA5}}, 2, 1}, EntryCase{"A5{esc}", {}, 2, 0},
        EntryCase{"A5x", {}, 2, 0}, EntryCase{"G", {}, 2, 0}, EntryCase{"AG{enter}", {}, 2, 0},
        EntryCase{"A{bs}{enter}{enter}", {}, 2, 0},  // an emptied input writes nothing
        EntryCase{"7{enter}{enter}", {{0x20, 0x07}}, 2, 1},
        EntryCase{"01{enter}02{enter}", {{0x20, 0x01}, {0x21, 0x02}}, 2, 2},
        EntryCase{"J7FFF{enter}00{enter}", {{0x7FFF, 0x00}}, 19, 15},  // the last cell
        EntryCase{"J3F{enter}12{enter}34{enter}", {{0x3F, 0x12}, {0x40, 0x34}}, 4, 1}));

TEST_F(HexEditorTest, TheRedrawnLineShowsWhatThePartHolds) {
  EXPECT_EQ(on_part("27256", "{up}{up}{right}{right}{right}A5{enter}{esc}"), 0);
  const TextVram& v = last_wait();
  EXPECT_EQ(screen_text(v, 10, 1, 12), "FF FF FF A5");
  EXPECT_EQ(v.at(61, 1).code, 0xA5);
  EXPECT_EQ(v.at(22, 1).attr, attr_white_reverse);  // the cursor on byte 4
  EXPECT_EQ(v.at(19, 1).attr, attr_white);
  EXPECT_EQ(v.at(20, 1).attr, attr_white);
}

TEST_F(HexEditorTest, SecondDigitCellIsReversedWhileTheEntryWaits) {
  EXPECT_EQ(on_part("27256", "A5{esc}{esc}"), 0);
  const TextVram& v = at_wait(3);  // after "A", "5": the confirming key
  EXPECT_EQ(screen_text(v, 10, 3, 2), "A5");
  EXPECT_EQ(v.at(11, 3).attr, attr_white_reverse);
  EXPECT_EQ(screen_text(last_wait(), 10, 3, 2), "FF");  // dropped: the old byte again
}

TEST_F(HexEditorTest, StuckCellShowsItsValueAfterTheWrite) {
  EXPECT_EQ(on_part("27256", "34{enter}{esc}", {"stuck=20:12"}), 0);
  EXPECT_EQ(screen_text(last_wait(), 10, 3, 2), "12");
  EXPECT_TRUE(fe.posted_text("Can't writed"));  // the programming's own lines reach the log
  EXPECT_EQ(ui.log.line(14).substr(0, 13), "        dr0 =");
}

TEST_F(HexEditorTest, WordWidePartProgramsOnlyTheTypedByte) {
  // Byte address 11h is the high byte of device address 8; its low byte
  // (10h) is programmed first and must survive, uncompared.
  EXPECT_EQ(on_part("271024", "{up}12{enter}34{enter}{esc}"), 0);
  EXPECT_EQ(part(0x10), 0x12);
  EXPECT_EQ(part(0x11), 0x34);
  EXPECT_EQ(part(0x12), 0xFF);
  EXPECT_EQ(part(0x0F), 0xFF);
  EXPECT_FALSE(fe.posted_text("Can't writed"));
  EXPECT_EQ(screen_text(last_wait(), 10, 2, 8), "12 34 FF");
}

TEST_F(HexEditorTest, WordWideOddAddressGoesToTheHighByte) {
  EXPECT_EQ(on_part("271024", "{up}{right}5A{enter}{esc}"), 0);
  EXPECT_EQ(part(0x10), 0xFF);
  EXPECT_EQ(part(0x11), 0x5A);
  EXPECT_EQ(cx.job.one_address, 0);  // kept
}

TEST_F(HexEditorTest, EepromTakesTheByteThroughThePageWrite) {
  // An EEPROM byte may go back to 1s: 00h, then FFh, then 3Ch.
  EXPECT_EQ(on_part("28C256", "00{enter}{left}FF{enter}{left}3C{enter}{right}77{enter}{esc}"), 0);
  EXPECT_EQ(part(0x20), 0x3C);
  EXPECT_EQ(part(0x22), 0x77);
  for (int32_t a = 0; a < 0x8000; ++a)
    if (a != 0x20 && a != 0x22) {
      ASSERT_EQ(part(a), 0xFF) << std::hex << a;
    }
  EXPECT_EQ(screen_text(last_wait(), 10, 3, 8), "3C FF 77");
  EXPECT_EQ(board->counters().eeprom_cycles, 4u);  // one write cycle for each byte typed
}

TEST_F(HexEditorTest, PartStaysReadableBetweenKeysAndIsPoweredDownAtTheEnd) {
  EXPECT_EQ(on_part("27256", "A5{enter}{esc}"), 0);
  ASSERT_EQ(power_at_wait.size(), 5u);  // the menu, "A", "5", RETURN, ESC
  for (std::size_t k = 1; k < 5; ++k) EXPECT_EQ(power_at_wait[k], 0x21) << k;  // reading mode
  EXPECT_EQ(cx.board.power, 0);
  EXPECT_EQ(cx.board.control, 0);
  EXPECT_EQ(static_cast<uint8_t>(read_file("PART.BIN").at(0x20)), 0xA5);  // kept when powered down
}

TEST_F(HexEditorTest, LockedDeviceIsNotAskedAndStandsAsTheTarget) {
  workspace();  // the current device is the 27256
  sim_board();
  cx.job.param_lock[0] = 1;
  int asked = 0;
  fe.device = [&asked] { return ++asked, -1; };
  type("{enter}Z{esc}");
  EXPECT_EQ(hex_editor(cx, ui), 0);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(cx.job.maxad1b, 0x7FFF);
  EXPECT_EQ(line_address(last_wait(), 19), "00007FF0");
}

TEST_F(HexEditorTest, TargetMenuEscAndUnansweredDeviceQuestion) {
  workspace();
  type("{esc}");
  EXPECT_EQ(hex_editor(cx, ui), 0);
  for (int answer : {0x1B, 0x03, -1}) {
    fe.device = [answer] { return answer; };
    type("{enter}");
    EXPECT_EQ(hex_editor(cx, ui), -1) << answer;
  }
  EXPECT_EQ(keys.remaining(), 0u);
}

// The character column holds every byte as its ANK code, control codes
// too; the display shows those blank (CellGlyphs).
TEST_F(HexEditorTest, TheCharacterColumnHoldsEachByteAsItsAnkCode) {
  workspace();
  cx.job.mem_size = 0x10000;
  ASSERT_EQ(buffer_alloc(cx), 0);
  const uint8_t bytes[] = {0x00, 0x07, 0x1F, 0x20, 0x41, 0x7F, 0x95, 0xB1};
  for (int i = 0; i < 8; ++i) cx.buffer.put(0x20 + i, bytes[i]);
  type("{down}{enter}{esc}");
  EXPECT_EQ(hex_editor(cx, ui), 0);
  const TextVram& v = last_wait();
  EXPECT_EQ(screen_text(v, 10, 3, 23), "00 07 1F 20 41 7F 95 B1");
  // The first byte, 00h, ends no text: the cells after it hold theirs too.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(v.at(58 + i, 3).code, bytes[i]) << i;
}

// A buffer that ends inside a line: the last line shows its address and
// the bytes up to the end; the cells beyond stay blank and take no write.
TEST_F(HexEditorTest, BufferEndingInsideALine) {
  EXPECT_EQ(on_memory(0x10008,
                      "Z"
                      "J10007{enter}"
                      "11{enter}"
                      "22{enter}{esc}"),
            0);
  EXPECT_EQ(cx.job.maxad1b, 0x10007);
  const TextVram& bottom = at_wait(3);  // after "Z"
  EXPECT_EQ(line_address(bottom, 0), "0000FED0");
  EXPECT_EQ(line_address(bottom, 19), "00010000");
  EXPECT_EQ(screen_text(bottom, 10, 20, 47), "FF FF FF FF FF FF FF FF");
  EXPECT_EQ(bottom.at(34, 20).code, 0x20);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(bottom.at(58 + i, 20).code, i < 8 ? 0xFF : 0x20) << i;
  EXPECT_EQ(cursor_of(bottom), std::make_pair(2, 0));
  const TextVram& end = last_wait();
  EXPECT_EQ(line_address(end, 19), "00010000");
  EXPECT_EQ(cx.buffer.get(0x10007), 0x11);
  EXPECT_EQ(cx.buffer.get(0x10008), 0xFF);  // beyond the buffer: not written
  EXPECT_EQ(screen_text(end, 10, 20, 47), "FF FF FF FF FF FF FF 11");
  EXPECT_EQ(cursor_of(end), std::make_pair(19, 9));
}

TEST_F(HexEditorTest, PageTopOfAnUnevenBufferStaysOnLinesAndNeverBelow0) {
  std::string ups;
  for (int i = 0; i < 20; ++i) ups += "{up}";
  EXPECT_EQ(on_memory(0x208, "Z" + ups + "{esc}"), 0);
  EXPECT_EQ(line_address(at_wait(3), 0), "000000D0");
  EXPECT_EQ(line_address(at_wait(3), 19), "00000200");
  const TextVram& top = last_wait();
  EXPECT_EQ(line_address(top, 0), "00000000");
  EXPECT_EQ(cursor_of(top), std::make_pair(0, 0));
}

TEST_F(HexEditorTest, SmallBufferShowsBlankLinesBeyondItsEnd) {
  EXPECT_EQ(on_memory(0x100,
                      "Z{up}"
                      "J5{enter}"
                      "AB{enter}{esc}"),
            0);
  const TextVram& v = last_wait();
  EXPECT_EQ(line_address(v, 0), "00000000");
  EXPECT_EQ(line_address(v, 15), "000000F0");
  EXPECT_EQ(line_address(v, 16), "");
  EXPECT_EQ(screen_text(v, 1, 17, 8), "");
  EXPECT_EQ(screen_text(v, 10, 17, 47), "");
  EXPECT_EQ(screen_text(v, 58, 17, 16), "");
  EXPECT_EQ(v.at(0, 17).code, 0x97);
  EXPECT_EQ(cx.buffer.get(5), 0xAB);
}

TEST_F(HexEditorTest, MemoryWithoutABufferIsRefused) {
  workspace();
  cx.job.mem_size = 0;  // what a failed allocation leaves
  type("{down}{enter}");
  EXPECT_EQ(hex_editor(cx, ui), -1);
  EXPECT_TRUE(fe.posted_text("Memory allocation error"));
  EXPECT_EQ(keys.remaining(), 0u);
}

}  // namespace
}  // namespace rw

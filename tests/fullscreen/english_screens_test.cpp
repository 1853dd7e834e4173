// Every screen of romwriter in Japanese and in English, with the same keys:
// each English screen is its Japanese one with the texts of the text table
// replaced, and nothing else changed (frames, fields, values, attributes).
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "core/base/text/labels.h"
#include "core/base/text/sjis.h"
#include "fullscreen/screen/screen_codes.h"
#include "fullscreen/screen/text_screen.h"
#include "program_fixture.h"
#include "support/label_pieces.h"

namespace rw {
namespace {

using test::ScreenRun;
using test::ScreenWorkspace;

// A piece of a label as screen cells, Japanese beside English: both are
// equally wide.
struct Piece {
  Label id;
  std::vector<uint16_t> ja, en;
};

std::vector<uint16_t> cells_of(const std::string& utf8) {
  std::vector<uint16_t> all = TextScreen::sjis_to_cells(sjis(utf8));
  all.pop_back();  // the end code
  return all;
}

std::vector<Piece> pieces() {
  std::vector<Piece> out;
  for (const LabelRow& row : kLabels) {
    for (const auto& [ja, en] : test::label_pieces(row.id)) {
      Piece p{row.id, cells_of(ja), cells_of(en)};
      if (!p.ja.empty()) out.push_back(p);
    }
  }
  return out;
}

// A cell that shows part of a Japanese text: a double-byte character or a
// half-width katakana.
bool japanese_code(uint16_t code) { return code > 0xFF || (code >= 0xA1 && code <= 0xDF); }

// A text's cell as the screen may show it: its blanks are padded with the
// zero code by some writers and drawn as the rule on a frame line.
bool shows(const TextVram& v, int column, int row, uint16_t code) {
  if (column < 0 || column >= TextVram::columns) return false;
  const uint16_t on = v.at(column, row).code;
  if (code == cell_blank) return on == cell_blank || on == 0 || on == cell_hrule;
  return on == code;
}

// True when every non-blank cell of a text lies in [from, to).
bool whole(const std::vector<uint16_t>& cells, int from, int to) {
  for (int k = 0; k < static_cast<int>(cells.size()); ++k)
    if ((k < from || k >= to) && cells[static_cast<std::size_t>(k)] != cell_blank) return false;
  return true;
}

// True when the screen shows every non-blank cell of a text put at base.
bool shown_whole(const TextVram& v, int base, int row, const std::vector<uint16_t>& cells) {
  for (int k = 0; k < static_cast<int>(cells.size()); ++k) {
    const uint16_t code = cells[static_cast<std::size_t>(k)];
    if (code != cell_blank && !shows(v, base + k, row, code)) return false;
  }
  return true;
}

// Compares one Japanese screen with its English one. A cell may differ only
// where both show the same piece of a label at the same place, the piece
// seen whole or in part (another window may cover some of it), its visible
// part holding Japanese; the labels seen are added to `seen`.
void compare(const TextVram& ja, const TextVram& en, const std::string& where,
             std::set<Label>& seen) {
  static const std::vector<Piece> all = pieces();
  for (int row = 0; row < TextVram::rows; ++row) {
    std::array<bool, TextVram::columns> text{};
    bool any = false;
    for (int c = 0; c < TextVram::columns; ++c) any = any || japanese_code(ja.at(c, row).code);
    for (const Piece& p : any ? all : std::vector<Piece>{}) {
      const int width = static_cast<int>(p.ja.size());
      for (int base = 1 - width; base < TextVram::columns; ++base) {
        int i = 0;
        while (i < width) {
          // A run of the piece's cells that both screens show here.
          int end = i;
          bool japanese = false;
          // (A line-mode text may be shorter in English: its cells end there.)
          while (end < width && end < static_cast<int>(p.en.size()) &&
                 shows(ja, base + end, row, p.ja[static_cast<std::size_t>(end)]) &&
                 shows(en, base + end, row, p.en[static_cast<std::size_t>(end)])) {
            japanese = japanese || japanese_code(p.ja[static_cast<std::size_t>(end)]);
            ++end;
          }
          if (japanese) {
            // Where the Japanese text is seen whole, so must the English be:
            // a field or menu narrower than the English words would cut them.
            EXPECT_TRUE(!whole(p.ja, i, end) || shown_whole(en, base, row, p.en))
                << where << ": \"" << label_utf8(Lang::en, p.id) << "\" cut on row " << row << "\n"
                << screen_line(en, row);
            seen.insert(p.id);
            for (int k = i; k < end; ++k) text[static_cast<std::size_t>(base + k)] = true;
          }
          i = end == i ? i + 1 : end;
        }
      }
    }
    for (int c = 0; c < TextVram::columns; ++c) {
      const Cell& j = ja.at(c, row);
      const Cell& e = en.at(c, row);
      EXPECT_EQ(j.attr, e.attr) << where << ": attribute of column " << c << ", row " << row;
      if (!text[static_cast<std::size_t>(c)]) {
        EXPECT_EQ(j.code, e.code) << where << ": column " << c << ", row " << row << "\n"
                                  << screen_line(ja, row) << "\n"
                                  << screen_line(en, row);
      }
      EXPECT_FALSE(japanese_code(e.code)) << where << ": column " << c << ", row " << row << "\n"
                                          << screen_line(en, row);
    }
  }
  EXPECT_EQ(ja.cursor_visible, en.cursor_visible) << where;
}

struct Walk {
  const char* what;
  std::vector<std::string> args;
  const char* keys;
};

ScreenRun run_in(Lang lang, const Walk& w) {
  ScreenWorkspace ws;
  return test::run_screen(w.args, w.keys, [lang](Context& cx) { cx.lang = lang; });
}

TEST(EnglishScreens, EveryScreenKeepsItsCellsAndLosesItsJapanese) {
  const std::string downs4 = "{down}{down}{down}{down}";
  const Walk walks[] = {
      // The media menus, the name input, the panel with an Intel hex medium
      // of the table, the write-file field, the message window, the time line.
      {"copy",
       {"-MC", "-Q", "-X0", "-Y100", "-Z0", "-LA0"},
       "{down}{down}{down}{down}{enter}*.hex{enter}{enter}OUT.BIN{enter}{enter}{enter}"},
      // The file browser's listing.
      {"browser", {"-MC", "-Q"}, "{enter}*.CFG{enter}{esc}{ctrl-c}"},
      // The exec menu, the parameter menus with a lock, the device chooser,
      // the verify medium menu.
      {"parameter change",
       {},
       "{down}{down}{down}{down}{down}{down}{down}{down}{down}{down}{down}{enter}"
       "{enter}{enter}{esc}{down}{enter}{esc}"
       "{down}{down}{down}{enter}{enter}{enter}{esc}{esc}{ctrl-c}"},
      // The device editor: its list, the change menu and the value menus.
      {"device editor",
       {"-MRD", "-Q"},
       "{enter}{down}{down}{down}{down}{enter}{enter}{enter}"
       "{down}{down}{down}{down}{down}{down}{enter}{enter}"
       "{down}{down}{down}{down}{down}{down}{down}{enter}{enter}{esc}{esc}"},
      // The hex editor's target menu, the chooser and the part's contents (the
      // buffer is not cleared at start-up: its bytes differ from run to run).
      {"hex editor", {"-MFS", "-Q"}, "{enter}{enter}{esc}"},
  };
  std::set<Label> seen;
  for (const Walk& w : walks) {
    const ScreenRun ja = run_in(Lang::ja, w);
    const ScreenRun en = run_in(Lang::en, w);
    EXPECT_EQ(en.status, ja.status) << w.what;
    EXPECT_EQ(en.keys_left, ja.keys_left) << w.what;
    ASSERT_EQ(en.waits.size(), ja.waits.size()) << w.what;
    for (std::size_t k = 0; k < ja.waits.size(); ++k)
      compare(ja.waits[k], en.waits[k], std::string(w.what) + ", wait " + std::to_string(k), seen);
    compare(ja.end, en.end, std::string(w.what) + ", end", seen);
  }
  // The walks reach every text the screens show; the rest are line mode's
  // and start-up's.
  const std::set<Label> not_on_screens = {Label::no_rom_cfg,       Label::no_vc_cfg,
                                          Label::check_env,        Label::tty_read_medium,
                                          Label::tty_write_medium, Label::tty_verify_medium};
  for (const LabelRow& row : kLabels) {
    if (not_on_screens.count(row.id) != 0) continue;
    EXPECT_EQ(seen.count(row.id), 1u) << "no walk shows " << row.text[0];
  }
}

}  // namespace
}  // namespace rw

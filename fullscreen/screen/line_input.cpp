#include "fullscreen/screen/line_input.h"

#include <cctype>
#include <cstdint>

#include "core/base/services/console.h"
#include "fullscreen/screen/screen_codes.h"
#include "fullscreen/screen/screen_ui.h"
#include "platform/terminal/key_codes.h"

namespace rw {
namespace {

bool is_sjis_trail(int b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// True when the text ends with a complete double-byte character.
bool ends_with_pair(const std::string& text) {
  std::size_t i = 0;
  bool pair = false;
  while (i < text.size()) {
    pair = TextScreen::is_sjis_lead(static_cast<uint8_t>(text[i])) && i + 1 < text.size();
    i += pair ? 2 : 1;
  }
  return pair;
}

// True when the text ends with a lead byte still waiting for its trail byte.
bool awaits_trail(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (TextScreen::is_sjis_lead(static_cast<uint8_t>(text[i]))) {
      if (i + 1 == text.size()) return true;
      i += 2;
    } else {
      ++i;
    }
  }
  return false;
}

// The key as the field's class accepts it (upper-cased where the class
// says so), or -1 when the class refuses it.
int class_filter(int cls, int key) {
  int up = key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
  bool digit = key >= '0' && key <= '9';
  bool hex = digit || (up >= 'A' && up <= 'F');
  switch (cls) {
    case field_decimal:
      return digit ? key : -1;
    case field_hex:
      return hex ? up : -1;
    case field_text:
      return key >= 0x20 && key <= 0xFF ? key : -1;
    case field_signed_hex:
      return hex || up == '-' ? up : -1;
    default:
      return -1;
  }
}

}  // namespace

// A text field takes Shift-JIS bytes one key at a time. A lead byte is taken
// only while there is room for its trail byte, and only a trail byte may
// follow it; the completed character is shown as the kanji it is, and BS
// takes it back whole. So the text never holds half a character.
int mline_read(ScreenUi& ui, int field, std::string_view title, std::string& buffer) {
  if (field < 0 || field >= field_count) return -1;
  ui.current_field = field;
  const FieldDef& f = ui.fields[static_cast<std::size_t>(field)];
  TextScreen& scr = ui.scr;
  scr.clear_area(f.column - 2, f.row - 1, f.width + 4, 3);
  scr.draw_frame(f.column - 2, f.row - 1, f.width + 4, 3, attr_cyan);
  scr.put_rule_text(f.column, f.row - 1, f.width, title, attr_cyan);
  buffer.clear();
  scr.yprt(f.column, f.row, cell_blank, attr_white_reverse);
  int key;
  bool skip_trail = false;  // the trail byte of a refused lead byte follows
  int trail = -1;           // the trail byte of the character just read, handled next
  for (;;) {
    if (trail >= 0) {
      key = trail;
      trail = -1;
    } else {
      key = ui.get_key();
      trail = ui.trail;
    }
    if (key == key_return) break;
    scr.cursor_hide();
    if (key == key_ctrl_c) break;
    if (key == key_esc && f.esc_allowed == 1) break;
    if (f.cls < field_decimal || f.cls > field_signed_hex) {
      if (ui.console != nullptr) ui.console->write("Systen error in mline_read \n");
      continue;
    }
    int length = static_cast<int>(buffer.size());
    if (key == key_bs) {
      if (length == 0) continue;
      int n = ends_with_pair(buffer) ? 2 : 1;
      for (int i = 0; i < n; ++i) scr.yprt(f.column + length - i, f.row, cell_blank, attr_white);
      buffer.resize(static_cast<std::size_t>(length - n));
      scr.yprt(f.column + length - n, f.row, cell_blank, attr_white_reverse);
      continue;
    }
    int c = class_filter(f.cls, key);
    bool after_refused_lead = skip_trail;
    skip_trail = false;
    if (c < 0) continue;
    bool trail_due = f.cls == field_text && awaits_trail(buffer);
    if (trail_due && !is_sjis_trail(c)) continue;
    bool lead =
        f.cls == field_text && !trail_due && TextScreen::is_sjis_lead(static_cast<uint8_t>(c));
    if (after_refused_lead && is_sjis_trail(c)) continue;
    if (length >= f.max_length || (lead && length + 2 > f.max_length)) {
      skip_trail = lead;
      continue;
    }
    buffer.push_back(static_cast<char>(c));
    if (trail_due) {
      auto lead_byte = static_cast<uint8_t>(buffer[buffer.size() - 2]);
      uint16_t code = TextScreen::sjis_pair_to_cell(lead_byte, static_cast<uint8_t>(c));
      scr.yprt(f.column + length - 1, f.row, static_cast<uint16_t>(code & ~0x0080), attr_white);
      scr.yprt(f.column + length, f.row, static_cast<uint16_t>(code | 0x0080), attr_white);
    } else {
      scr.yprt(f.column + length, f.row, static_cast<uint16_t>(c), attr_white);
    }
    scr.yprt(f.column + length + 1, f.row, cell_blank, attr_white_reverse);
  }
  if (awaits_trail(buffer)) buffer.pop_back();  // half a character, whatever ended the input
  scr.clear_area(f.column - 2, f.row - 1, f.width + 4, 3);
  return key;
}

int confirm_key(ScreenUi& ui, int column, int row, std::string_view text, uint8_t attr) {
  std::size_t end = text.find('\0');
  int n = static_cast<int>(end == std::string_view::npos ? text.size() : end) + 1;
  ui.scr.put_text(column, row, n, text, attr);
  // Only a key pressed once the question is shown answers it: what was
  // typed before (during the operation that ends here, say) is dropped.
  ui.pending = -1;
  ui.keys.discard_typed();
  int key = ui.get_key();
  ui.scr.put_field(column, row, n, "", attr_white);
  return key == key_return ? 1 : 0;
}

void raw_line_input(ScreenUi& ui, std::string& buffer, int max, int position) {
  buffer.clear();
  TextVram& vram = ui.scr.vram();
  int limit = TextScreen::columns * TextScreen::rows;
  auto cell = [&](int p) -> Cell* {
    return p >= 0 && p < limit ? &vram.cells[static_cast<std::size_t>(p)] : nullptr;
  };
  int p = position;
  while (static_cast<int>(buffer.size()) < max) {
    Cell* at = cell(p);
    if (at != nullptr) at->attr = attr_white_reverse;
    int key = ui.get_key();
    if (at != nullptr) at->attr = attr_white;
    if (key == key_return) break;
    if (key == key_bs) {
      if (!buffer.empty()) {
        buffer.pop_back();
        --p;
        if (Cell* back = cell(p)) back->code &= 0xFF00;
      }
      continue;
    }
    // A double-byte character goes in as its two bytes, or not at all.
    const int trail = ui.trail;
    if (trail >= 0 && static_cast<int>(buffer.size()) + 2 > max) continue;
    for (int b : {key, trail}) {
      if (b < 0) break;
      buffer.push_back(static_cast<char>(b));
      if (Cell* c = cell(p)) c->code = static_cast<uint16_t>((c->code & 0xFF00) | (b & 0xFF));
      ++p;
    }
  }
}

}  // namespace rw

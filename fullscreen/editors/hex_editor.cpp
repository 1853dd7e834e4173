#include "fullscreen/editors/hex_editor.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/base/services/console.h"
#include "core/base/services/front_end.h"
#include "core/base/state/context.h"
#include "core/base/text/hex_text.h"
#include "core/base/text/labels.h"
#include "core/board/port_protocol.h"
#include "core/board/power_sequence.h"
#include "core/device/category_table.h"
#include "core/job/questions.h"
#include "fullscreen/editors/hex_editor_access.h"
#include "fullscreen/screen/line_input.h"
#include "fullscreen/screen/menu.h"
#include "fullscreen/screen/screen_codes.h"
#include "fullscreen/screen/screen_ui.h"
#include "platform/terminal/key_codes.h"

namespace rw {

namespace {

constexpr int kLines = 20;            // dump lines, on rows 1-20
constexpr int32_t kPageSpan = 0x130;  // page_last - page_top
constexpr int32_t kMiddle = 0x90;     // a jump puts nine lines above its line
constexpr int kTargetMenu = 18;
constexpr int kPromptRow = 23;
constexpr uint8_t kAlertAttr = 0x41;

// Frame characters of the dump.
constexpr uint16_t kFrameLeft = 0x97;
constexpr uint16_t kFrameRight = 0x88;
constexpr uint16_t kFrameBottom = 0x94;

constexpr const char* kHelp = " {esc}:quit J:jump Z:bottom (0-F):data {enter}:write";
constexpr const char* kJumpPrompt = " address = ";
constexpr const char* kTargets[2] = {" Rom    ", " Memory "};

int position(int column, int row) { return row * TextScreen::columns + column; }

bool is_hex_digit(int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int upper(int key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

class HexEditor {
 public:
  HexEditor(Context& cx, ScreenUi& ui, bool device, int32_t maxad1b)
      : cx_(cx),
        ui_(ui),
        device_(device),
        read_(device ? rom_read_line : mem_read_line),
        write_(device ? rom_write_byte : mem_write_byte),
        maxad1b_(maxad1b) {}

  int run();

 private:
  // The page that ends with the line holding the last byte: a multiple of
  // 16 and never below 0 (a buffer may end inside a line).
  int32_t bottom_top() const { return std::max<int32_t>((maxad1b_ & ~0xF) - kPageSpan, 0); }
  int32_t cursor_address() const { return page_top_ + 16 * line_ + column_; }

  void draw_fixed_rows();
  void show_target();
  void draw_line(int n);
  void show_page();
  void digit_attrs(int line, int column, uint8_t attr);

  void down();
  void up();
  void right();
  void left();
  void bottom();
  void jump();
  void byte_entry(int digit);
  void write_byte(int32_t address, int value);

  Context& cx_;
  ScreenUi& ui_;
  bool device_;
  EditReadFn read_;
  EditWriteFn write_;
  int32_t maxad1b_;
  int32_t page_top_ = 0;
  int32_t page_last_ = kPageSpan;
  int line_ = 0;
  int column_ = 0;
};

// Row 24 (the row below the jump prompt) names the target: the part with its device name, or the
// buffer.
void HexEditor::show_target() {
  std::string text = label_text(ui_.lang, device_ ? Label::target_rom : Label::target_memory);
  if (device_) {
    std::string name = cx_.device.current.name;
    name.erase(name.find_last_not_of(' ') + 1);
    text.replace(text.find("%s"), 2, name);
  }
  ui_.scr.put_last_row(text, attr_white);
}

void HexEditor::draw_fixed_rows() {
  TextScreen& scr = ui_.scr;
  scr.fill_attr(1, 0, 73, attr_white_reverse);
  static constexpr char digits[] = "0123456789ABCDEF";
  for (int i = 0; i < 16; ++i) {
    const std::string d(1, digits[i]);
    scr.put_ank_string(position(11 + 3 * i, 0), d);
    scr.put_ank_string(position(58 + i, 0), d);
  }
  for (int r = 1; r <= kLines; ++r) {
    scr.put_ank_string(position(0, r), std::string(1, static_cast<char>(kFrameLeft)));
    scr.put_ank_string(position(9, r), std::string(1, static_cast<char>(cell_vrule)));
    scr.put_ank_string(position(57, r), std::string(1, static_cast<char>(cell_vrule)));
    scr.put_ank_string(position(74, r), std::string(1, static_cast<char>(kFrameRight)));
  }
  scr.put_ank_string(position(1, kLines + 1), std::string(73, static_cast<char>(kFrameBottom)));
  scr.put_ank_string(position(0, kLines + 2), kHelp);
}

// Line n shows the 16 bytes from page_top + 16n. Bytes beyond the target's
// last byte (the end of a buffer inside a line) are shown blank, and a line
// wholly beyond it shows nothing.
void HexEditor::draw_line(int n) {
  const int row = 1 + n;
  const int32_t address = page_top_ + 16 * n;
  std::string addr(8, ' ');
  std::string dump(47, ' ');  // columns 10-56
  // The character column holds each byte as its ANK code, control codes
  // included (the display shows those blank).
  std::array<uint16_t, 16> chars;
  chars.fill(' ');
  if (address <= maxad1b_) {
    addr = ltohs(8, address & ~0xF);
    addr[7] = '0';
    EditLine values{};
    read_(cx_, values, address);
    for (int i = 0; i < 16; ++i) {
      if (address + i > maxad1b_) break;
      const std::string hex = ltohs(2, values[static_cast<std::size_t>(i)] & 0xFF);
      dump[static_cast<std::size_t>(3 * i)] = hex[0];
      dump[static_cast<std::size_t>(3 * i + 1)] = hex[1];
      chars[static_cast<std::size_t>(i)] =
          static_cast<uint16_t>(values[static_cast<std::size_t>(i)] & 0xFF);
    }
  }
  TextScreen& scr = ui_.scr;
  scr.put_ank_string(position(1, row), addr);
  scr.put_ank_string(position(10, row), dump);
  for (int i = 0; i < 16; ++i) scr.vram().at(58 + i, row).code = chars[static_cast<std::size_t>(i)];
}

void HexEditor::show_page() {
  page_last_ = page_top_ + kPageSpan;
  if (device_) {
    board_off(cx_);
    power_up_read(cx_);
  }
  for (int n = 0; n < kLines; ++n) draw_line(n);
}

void HexEditor::digit_attrs(int line, int column, uint8_t attr) {
  ui_.scr.atr(10 + 3 * column, 1 + line, attr);
  ui_.scr.atr(11 + 3 * column, 1 + line, attr);
}

void HexEditor::down() {
  if (line_ < 17) {
    ++line_;
  } else if (page_last_ + 0x10 <= maxad1b_) {
    ui_.scr.scroll_area_up(1, 1, 74, kLines);
    page_top_ += 0x10;
    page_last_ += 0x10;
    draw_line(kLines - 1);
  } else if (line_ < kLines - 1) {
    ++line_;
  }
}

void HexEditor::up() {
  if (line_ > 2) {
    --line_;
  } else if (page_top_ == 0) {
    if (line_ > 0) --line_;
  } else {
    ui_.scr.scroll_area_down(1, 1, 74, kLines);
    page_top_ -= 0x10;
    page_last_ -= 0x10;
    draw_line(0);
  }
}

void HexEditor::right() {
  if (column_ < 15) {
    ++column_;
  } else if (line_ != kLines - 1) {
    column_ = 0;
    down();
  }
}

void HexEditor::left() {
  if (column_ > 0) {
    --column_;
  } else if (line_ != 0) {
    column_ = 15;
    up();
  }
}

void HexEditor::bottom() {
  page_top_ = bottom_top();
  show_page();
  column_ = 0;
  line_ = 2;
}

void HexEditor::jump() {
  TextScreen& scr = ui_.scr;
  scr.put_ank_string(position(0, kPromptRow), kJumpPrompt);
  digit_attrs(line_, column_, attr_white);
  std::string text;
  raw_line_input(ui_, text, 8, position(11, kPromptRow));
  int32_t value = 0;
  hstol(text, value);
  if (value > maxad1b_ || value < 0) value = 0;
  column_ = value & 0xF;
  value &= ~0xF;
  page_top_ = std::clamp<int32_t>(value - kMiddle, 0, bottom_top());
  line_ = (value - page_top_) / 16;
  show_page();
  scr.put_ank_string(position(0, kPromptRow), std::string(19, ' '));
}

// The typed digit is read again by the raw input, which takes a second key
// into the other digit cell. Only a confirming RETURN writes.
void HexEditor::byte_entry(int digit) {
  ui_.unget_key(digit);
  const int row = 1 + line_;
  const int col = 10 + 3 * column_;
  std::string text;
  raw_line_input(ui_, text, 2, position(col, row));
  ui_.scr.atr(col + 1, row, attr_white_reverse);
  // An input emptied with BS names no byte.
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return is_hex_digit(c); }))
    return;
  if (ui_.get_key() != key_return) return;
  int32_t value = 0;
  hstol(text, value);
  const int32_t address = cursor_address();
  if (address <= maxad1b_) write_byte(address, value & 0xFF);
  if (column_ < 15) {
    ++column_;
  } else if (line_ != kLines - 1) {
    column_ = 0;
    draw_line(line_);
    down();
  }
}

// The other byte of a word stays -1: it is neither programmed nor compared,
// so a word whose other byte already holds data takes the new byte. The
// job's own d0 and d1 are given back afterwards.
void HexEditor::write_byte(int32_t address, int value) {
  JobParams& job = cx_.job;
  const int16_t d0 = job.d0;
  const int16_t d1 = job.d1;
  job.d0 = -1;
  job.d1 = -1;
  if (device_ && cx_.device.setup.width == 1 && (address & 1) != 0) {
    job.d1 = static_cast<int16_t>(value);
  } else {
    job.d0 = static_cast<int16_t>(value);
  }
  write_(cx_, address, value);
  job.d0 = d0;
  job.d1 = d1;
  // What the target holds now, read back; a byte not taken is told on row 24
  // (the message window keeps the write's own lines).
  EditLine values{};
  read_(cx_, values, address);
  const int held = values[static_cast<std::size_t>(address & 0xF)] & 0xFF;
  if (held == value) return;
  const int digits = std::max(4, static_cast<int>(lx(maxad1b_).size()));
  std::string alert = "Can't write " + ltohs(2, value) + " at " + ltohs(digits, address) +
                      ": the part holds " + ltohs(2, held);
  ui_.scr.put_last_row(alert, kAlertAttr);
}

int HexEditor::run() {
  TextScreen& scr = ui_.scr;
  scr.clear_screen();
  draw_fixed_rows();
  show_target();
  scr.cursor_hide();
  page_top_ = 0;
  show_page();
  column_ = 0;
  line_ = 2;
  for (;;) {
    ui_.scr.atr(10 + 3 * column_, 1 + line_, attr_white_reverse);
    const int key = upper(ui_.get_key());
    if (key == key_esc) break;
    show_target();  // an alert stands until the next key
    const int old_line = line_;
    const int old_column = column_;
    if (key == 'Z') {
      bottom();
    } else if (key == 'J') {
      jump();
    } else if (key == key_down) {
      down();
    } else if (key == key_right) {
      right();
    } else if (key == key_up) {
      up();
    } else if (key == key_left) {
      left();
    } else if (is_hex_digit(key)) {
      byte_entry(key);
    }
    digit_attrs(old_line, old_column, attr_white);
    draw_line(line_);
  }
  if (cx_.port != nullptr) board_off(cx_);
  scr.clear_screen();
  scr.release_last_row();
  return 0;
}

// The target menu: RETURN takes the item, ESC leaves, other keys are ignored.
int ask_target(ScreenUi& ui) {
  MenuDef& menu = ui.menus[kTargetMenu];
  menu.item_text = [](int i) { return std::string(i >= 0 && i < 2 ? kTargets[i] : ""); };
  const std::string title = label_text(ui.lang, Label::target_title);
  menu_open(ui, kTargetMenu, title, 2);
  int item = 0;
  int key = 0;
  do {
    menu_select(ui, kTargetMenu, title, item, key);
  } while (key != key_return && key != key_esc);
  menu_close(ui, kTargetMenu);
  return key == key_esc ? -1 : item;
}

}  // namespace

int hex_editor(Context& cx, ScreenUi& ui) {
  const int target = ask_target(ui);
  if (target < 0) return 0;
  int32_t maxad1b = 0;
  if (target == 0) {
    const int r = ask(cx, Question::device);  // skipped while the device is locked
    if (r < 0 || r == key_ctrl_c || r == key_esc) return -1;
    maxad1b = maxad1b_of(cx.device.setup);
  } else if (target == 1) {
    // Without a buffer there is nothing to show or write.
    if (!cx.buffer.allocated() || cx.buffer.page_count() == 0 || cx.job.mem_size <= 0) {
      cx.fe->fe_msg("Memory allocation error", Tone::alert);
      cx.fe->fe_show();
      return -1;
    }
    // Only what the buffer holds is shown and written.
    maxad1b =
        std::min<int32_t>(cx.job.mem_size, cx.buffer.page_count() * BufferMemory::kPageSize) - 1;
  } else {
    cx.console->write("Input error \n");
    return -1;
  }
  cx.job.maxad1b = maxad1b;
  HexEditor editor(cx, ui, target == 0, maxad1b);
  return editor.run();
}

}  // namespace rw

/*
 * Draws the main screen and runs its menus on the shared Context and ScreenUi. The panels are
 * painted from the current device and the job, with each row coloured by its parameter's lock. The
 * exec menu stores the chosen command in exec_mode; the parameter list passes an item number to
 * the change menu, which asks a new value or sets the lock and then repaints the panels. Item
 * numbers double as table indexes and lock numbers, so the order of the tables must stay in step
 * with LockedParam and the switch on the choice.
 */
#include "fullscreen/main_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "core/base/services/console.h"
#include "core/base/services/front_end.h"
#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"
#include "core/base/text/labels.h"
#include "core/base/text/sjis.h"
#include "core/device/pulse_width.h"
#include "core/job/questions.h"
#include "core/transfer/media/media_codes.h"
#include "fullscreen/panel_names.h"
#include "fullscreen/screen/menu.h"
#include "fullscreen/screen/message_window.h"
#include "fullscreen/screen/screen_codes.h"
#include "fullscreen/screen/screen_ui.h"
#include "platform/terminal/key_codes.h"

namespace rw {
namespace {

// These numbers select the entries of ui.menus. The question screens use 16 as well, to put the
// parameter list back after a menu of their own.
constexpr int kExecMenu = 14;
constexpr int kParamMenu = 16;
constexpr int kChangeMenu = 17;
constexpr std::string_view kExecTitle = "Exec mode input                    ";

// An entry's position is the item number the menu gives back; mode is the command stored in
// exec_mode for it.
struct ExecItem {
  const char* text;
  const char* mode;
};

constexpr std::array<ExecItem, 13> kExecItems = {{
    {"Write rom                     ", "W"},
    {"Read rom                      ", "R"},
    {"Erase check                   ", "E"},
    {"Erase rom                     ", "RE"},
    {"Verify                        ", "V"},
    {"Copy file to file             ", "C"},
    {"Write 1 address to rom        ", "WR"},
    {"Read 1 address from rom       ", "RR"},
    {"Memory erase(ffh)             ", "ME"},
    {"Full screen editor (rom, mem) ", "FS"},
    {"Rom define                    ", "RD"},
    {"Parameter change              ", "PC"},
    {"Quit                          ", "Q"},
}};

// The texts of the parameter menus.
constexpr std::array<ItemText, 9> kParamItems = {{
    {Label::param_rom_type, {}},
    {Label::param_read, {}},
    {Label::param_write, {}},
    {Label::param_verify, {}},
    {Label::count_, "Top address         "},
    {Label::count_, "Total address number"},
    {Label::count_, "Ofset write         "},
    {Label::count_, "Alignment           "},
    {Label::count_, "Quit                "},
}};
// The positions are the cases of change_one_parameter: 0 asks a value, 1 locks, 2 unlocks, 3
// quits.
constexpr std::array<ItemText, 4> kChangeItems = {{
    {Label::change_value, {}},
    {Label::lock_on, {}},
    {Label::lock_off, {}},
    {Label::count_, "Quit       "},
}};

// The name of the parameter being changed takes columns 50-69 of row 0, on top of the title bar.
constexpr int kTitleNameColumn = 50;
constexpr int kTitleNameCells = 20;

void field(ScreenUi& ui, int column, int row, int n, std::string_view text, uint8_t attr) {
  ui.scr.put_field(column, row, n, text, attr);
}

// Two decimal digits of a value 0-99 (each "0" plus the digit).
std::string two_digits(int value) {
  std::string s(2, '0');
  s[0] = static_cast<char>('0' + (value / 10) % 10);
  s[1] = static_cast<char>('0' + value % 10);
  return s;
}

// The value must be 0-9; 10 would come out as ":", the character after "9".
std::string digit(int value) { return std::string(1, static_cast<char>('0' + value)); }

// The text of a name up to its terminator.
std::string_view up_to_nul(std::string_view s) { return s.substr(0, s.find('\0')); }

// The two file-name rows of a medium: label and name only for a file
// medium with a name; the second row shows bytes 20-49 of the name up to
// its end, never what an earlier, longer name left there.
// The names are the file system's bytes (UTF-8); the rows show them as the
// screen's Shift-JIS, and a double-byte character never splits across them.
void draw_name_rows(ScreenUi& ui, int row, Medium medium, std::string_view name, uint8_t attr) {
  // Both rows are cleared before the early return, so changing to a medium without a file name
  // also removes the old name.
  ui.scr.clear_area(2, row, 32, 2);
  const std::string shown = sjis(up_to_nul(name));
  const std::string_view text = shown;
  if (text.empty() || !is_file_medium(medium)) return;
  field(ui, 2, row, 14, label_text(ui.lang, Label::file_name), attr);
  std::size_t cut = 0;
  while (cut < text.size()) {
    // A lead byte that ends the text counts as one byte, so cut can never run past the end.
    const std::size_t step =
        TextScreen::is_sjis_lead(static_cast<uint8_t>(text[cut])) && cut + 1 < text.size() ? 2 : 1;
    // With 19 single-byte characters followed by a double-byte one, cut stops at 19 because 21
    // would exceed the row, and the whole pair moves to the second row.
    if (cut + step > 20) break;
    cut += step;
  }
  field(ui, 14, row, 20, text.substr(0, cut), attr);
  field(ui, 4, row + 1, 30, text.size() > cut ? text.substr(cut, 30) : std::string_view(), attr);
}

// Clears 32 cells from column 2, which stays inside the panel frame, then writes label and name.
// The caller picks value_column to suit the length of its label.
void draw_medium_row(ScreenUi& ui, int row, std::string_view label, int label_cells,
                     int value_column, std::string_view name, uint8_t attr) {
  ui.scr.clear_area(2, row, 32, 1);
  field(ui, 2, row, label_cells, label, attr);
  field(ui, value_column, row, 14, name, attr);
}

// The number always takes columns 24-31, so the three address rows line up whatever the label's
// width.
void draw_address_row(ScreenUi& ui, int row, std::string_view label, int label_cells, int32_t value,
                      uint8_t attr) {
  ui.scr.clear_area(2, row, 32, 1);
  field(ui, 2, row, label_cells, label, attr);
  field(ui, 24, row, 8, panel_address(value), attr);
}

void draw_title_bar(ScreenUi& ui) { ui.scr.title_bar(label_text(ui.lang, Label::main_title_bar)); }

// An empty text is passed when the change menu is left, to take the name away again.
void show_param_name(ScreenUi& ui, std::string_view text) {
  field(ui, kTitleNameColumn, 0, kTitleNameCells, text, attr_white_reverse);
}

}  // namespace

// A parameter number outside the lock table counts as unlocked, and any nonzero lock value counts
// as locked.
uint8_t lock_attr(const Context& cx, int p) {
  if (p < 0 || p >= static_cast<int>(cx.job.param_lock.size())) return attr_white;
  return cx.job.param_lock[static_cast<std::size_t>(p)] == 0 ? attr_white : attr_cyan;
}

// Repaints the title bar first, which wipes a parameter name shown there; a caller that still
// needs the name must show it again afterwards.
void draw_device_panel(Context& cx, ScreenUi& ui) {
  draw_title_bar(ui);
  ui.scr.draw_frame(0, 1, 36, 20, attr_green);
  const RomDef& d = cx.device.current;
  const uint8_t a = lock_attr(cx, lock_device);
  // Each row is drawn left to right: where a value's cells reach into the
  // next label, the label is written over the value's padding.
  ui.scr.clear_area(2, 2, 32, 1);
  field(ui, 2, 2, 8, label_text(ui.lang, Label::rom_name), a);
  field(ui, 14, 2, 20, panel_device_name(d.name), a);

  ui.scr.clear_area(2, 3, 32, 1);
  field(ui, 2, 3, 16, label_text(ui.lang, Label::rom_category), a);
  field(ui, 26, 3, 8, panel_category_name(d.ctg), a);

  ui.scr.clear_area(2, 4, 32, 1);
  field(ui, 2, 4, 6, label_text(ui.lang, Label::vcc), a);
  field(ui, 11, 4, 6, d.vcc, a);
  field(ui, 18, 4, 6, label_text(ui.lang, Label::vpp), a);
  field(ui, 27, 4, 7, d.vpp, a);

  ui.scr.clear_area(2, 5, 32, 1);
  field(ui, 2, 5, 8, label_text(ui.lang, Label::pulse_width), a);
  // This value covers columns 11-20 while the next label starts at 18, so swapping the two calls
  // would let the padding erase the label.
  field(ui, 11, 5, 10, pulse_width_text(d.tpals, d.kpals), a);
  field(ui, 18, 5, 8, label_text(ui.lang, Label::retry), a);
  field(ui, 27, 5, 2, two_digits(d.retry), a);

  ui.scr.clear_area(2, 6, 32, 1);
  field(ui, 2, 6, 14, label_text(ui.lang, Label::over_pulse), a);
  field(ui, 17, 6, 2, two_digits(d.mul), a);
}

// Draws rows only, no frame, so the callers run draw_device_panel first. Codes are turned into
// media through the context, because the name rows depend on the kind of medium and not on its
// number.
void draw_job_panel(Context& cx, ScreenUi& ui) {
  const JobParams& j = cx.job;
  const uint8_t read_attr = lock_attr(cx, lock_read_medium);
  const uint8_t write_attr = lock_attr(cx, lock_write_medium);

  draw_medium_row(ui, 7, label_text(ui.lang, Label::read_medium), 10, 13,
                  panel_read_medium_name(j.read_fmt, ui.lang), read_attr);
  draw_name_rows(ui, 8, read_medium(cx, j.read_fmt), j.read_name, read_attr);
  draw_medium_row(ui, 10, label_text(ui.lang, Label::write_medium), 10, 13,
                  panel_write_medium_name(j.write_fmt, ui.lang), write_attr);
  draw_name_rows(ui, 11, write_medium(cx, j.write_fmt), j.write_name, write_attr);
  draw_medium_row(ui, 13, label_text(ui.lang, Label::verify_medium), 14, 17,
                  panel_verify_medium_name(j.verify_fmt, ui.lang),
                  lock_attr(cx, lock_verify_medium));

  draw_address_row(ui, 14, "Top address            ", 11, j.top_adrs, lock_attr(cx, lock_top));
  draw_address_row(ui, 15, "Total address number   ", 20, j.total_ad_n, lock_attr(cx, lock_total));
  draw_address_row(ui, 16, "Write offset           ", 12, j.ofst_wt, lock_attr(cx, lock_offset));

  const uint8_t a = lock_attr(cx, lock_alignment);
  // Clears rows 17-19 in one go, so the fields of all three rows must be drawn after it.
  ui.scr.clear_area(2, 17, 32, 3);
  field(ui, 2, 17, 10, label_text(ui.lang, Label::rom_width), a);
  field(ui, 13, 17, 1, digit(j.rom_width), a);
  field(ui, 18, 17, 4, label_text(ui.lang, Label::invert), a);
  field(ui, 23, 17, 1, digit(j.invert), a);
  field(ui, 2, 18, 23, label_text(ui.lang, Label::read_element), a);
  field(ui, 26, 18, 1, digit(j.elmnt_rd), a);
  field(ui, 28, 18, 4, label_text(ui.lang, Label::position), a);
  field(ui, 33, 18, 1, digit(j.rd_pos), a);
  field(ui, 2, 19, 23, label_text(ui.lang, Label::write_element), a);
  field(ui, 26, 19, 1, digit(j.elmnt_wt), a);
  field(ui, 28, 19, 4, label_text(ui.lang, Label::position), a);
  field(ui, 33, 19, 1, digit(j.wt_pos), a);
}

// The return value is 0 on every path; the answer is in exec_mode. RETURN takes an item, Ctrl-C
// means quit, Home switches to the message window, and other keys just select again.
int screen_ask_command(Context& cx, ScreenUi& ui) {
  draw_device_panel(cx, ui);
  draw_job_panel(cx, ui);
  ui.log.msg_hide(ui.scr);
  // With a command from the command line the panels are still drawn, but the menu is skipped and
  // exec_mode is left as it is.
  if (cx.job.given.mode != 0) return 0;

  ui.menus[kExecMenu].item_text = [](int i) {
    return i >= 0 && i < static_cast<int>(kExecItems.size())
               ? std::string(kExecItems[static_cast<std::size_t>(i)].text)
               : std::string();
  };
  menu_open(ui, kExecMenu, kExecTitle, static_cast<int>(kExecItems.size()));
  for (;;) {
    int item = 0;
    int key = 0;
    menu_select(ui, kExecMenu, kExecTitle, item, key);
    if (key == key_ctrl_c) {
      cx.job.exec_mode = "Q";
      return 0;
    }
    // Home swaps the menu for the message window until Home is pressed again. The menu is closed
    // before the window appears and opened anew afterwards, so the two are not on screen together.
    if (key == key_home) {
      menu_close(ui, kExecMenu);
      ui.log.msg_show(ui.scr);
      while (message_window_key(ui) != key_home) {
      }
      ui.log.msg_hide(ui.scr);
      menu_open(ui, kExecMenu, kExecTitle, static_cast<int>(kExecItems.size()));
      continue;
    }
    if (key == key_return) {
      // The item indexes kExecItems below, so a number outside the table must not get past this
      // point.
      if (item < 0 || item >= static_cast<int>(kExecItems.size())) {
        // Also on the console: the window goes with the program.
        cx.fe->fe_msg("System error (param_exec_mode_in)", Tone::alert);
        cx.console->write("System error (param_exec_mode_in) \n");
        program_exit(1);
      }
      menu_close(ui, kExecMenu);
      // The position picks the command: item 1, "Read rom", stores "R".
      cx.job.exec_mode = kExecItems[static_cast<std::size_t>(item)].mode;
      return 0;
    }
  }
}

// Loops over the parameter list, handing items 0-7 to change_one_parameter, until ESC or the Quit
// item ends it.
void parameter_change(Context& cx, ScreenUi& ui) {
  const std::string title = label_text(ui.lang, Label::param_title);
  // The language is captured by value because the function stays in ui.menus after this call has
  // returned.
  ui.menus[kParamMenu].item_text = [lang = ui.lang](int i) {
    return i >= 0 && i < static_cast<int>(kParamItems.size())
               ? item_text(lang, kParamItems[static_cast<std::size_t>(i)])
               : std::string();
  };
  // While this is 1, choose_item redraws the parameter list after closing its own menu, and the
  // verify question does not go on to ask for the device.
  ui.in_param_change = 1;
  menu_open(ui, kParamMenu, title, static_cast<int>(kParamItems.size()));
  for (;;) {
    int item = 0;
    int key = 0;
    menu_select(ui, kParamMenu, title, item, key);
    if (key == key_esc) break;
    if (key != key_return) continue;
    if (item == 8) {
      menu_close(ui, kParamMenu);
      break;
    }
    if (item >= 0 && item < 8) change_one_parameter(cx, ui, item);
  }
  // Both ways out of the loop come through here; a return inside the loop would leave the flag set
  // for later commands.
  ui.in_param_change = 0;
}

// Here p is at once the row of kParamItems, the index of param_lock and the index of kQuestions,
// so the range check guards all three.
void change_one_parameter(Context& cx, ScreenUi& ui, int p) {
  if (p < 0 || p >= 8) return;
  const std::string title = label_text(ui.lang, Label::change_title);
  const std::string param_title = label_text(ui.lang, Label::param_title);
  ui.menus[kChangeMenu].item_text = [lang = ui.lang](int i) {
    return i >= 0 && i < static_cast<int>(kChangeItems.size())
               ? item_text(lang, kChangeItems[static_cast<std::size_t>(i)])
               : std::string();
  };
  show_param_name(ui, item_text(ui.lang, kParamItems[static_cast<std::size_t>(p)]));
  menu_open(ui, kChangeMenu, title, static_cast<int>(kChangeItems.size()));
  // Held by reference, so a change made below shows in the row's colour at the next redraw.
  auto& lock = cx.job.param_lock[static_cast<std::size_t>(p)];
  for (;;) {
    // A cancelled question leaves -1 here, and ask() skips its question after an earlier failure.
    // Clearing it each round lets the operator try again and keeps the error from outliving the
    // menu.
    cx.job.job_error = 0;
    int choice = 0;
    int key = 0;
    menu_select(ui, kChangeMenu, title, choice, key);
    if (key == key_esc) {
      menu_close(ui, kChangeMenu);
      show_param_name(ui, "");
      return;
    }
    if (key != key_return) continue;
    switch (choice) {
      case 0: {
        // ask() passes over a locked parameter, so the lock is lifted for the question and put
        // back afterwards, whether or not a value was given.
        const int16_t kept = lock;
        lock = 0;
        // Must follow the order of LockedParam: p = 4 is lock_top and asks Question::top.
        static constexpr Question kQuestions[8] = {Question::device,       Question::read_medium,
                                                   Question::write_medium, Question::verify_medium,
                                                   Question::top,          Question::total,
                                                   Question::offset,       Question::alignment};
        ask(cx, kQuestions[p]);
        // The read and write medium questions bring up the message window, so it is hidden before
        // the panels and menus are redrawn.
        if (p == lock_read_medium || p == lock_write_medium || p == lock_verify_medium ||
            p == lock_alignment) {
          ui.log.msg_hide(ui.scr);
        }
        lock = kept;
        break;
      }
      case 1:
        lock = 1;
        break;
      case 2:
        lock = 0;
        break;
      default:
        break;
    }
    // Runs after the lock has its final value, so the row gets the right colour, and it shows a
    // newly entered value at once.
    draw_device_panel(cx, ui);
    draw_job_panel(cx, ui);
    // The panel's title bar covers the name; it stays shown while the menu does.
    if (choice != 3)
      show_param_name(ui, item_text(ui.lang, kParamItems[static_cast<std::size_t>(p)]));
    menu_refresh(ui, kChangeMenu, title, static_cast<int>(kChangeItems.size()));
    menu_refresh(ui, kParamMenu, param_title, static_cast<int>(kParamItems.size()));
    // Quit is handled only after the repaint, while ESC returns at once because nothing has
    // changed.
    if (choice == 3) {
      menu_close(ui, kChangeMenu);
      show_param_name(ui, "");
      return;
    }
  }
}

}  // namespace rw

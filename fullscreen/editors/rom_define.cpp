#include "fullscreen/editors/rom_define.h"

#include <functional>
#include <string>

#include "core/base/services/front_end.h"
#include "core/base/state/context.h"
#include "core/base/text/labels.h"
#include "core/device/romdef_catalogue.h"
#include "core/device/romdef_change.h"
#include "core/device/romdef_file.h"
#include "core/device/romdef_record.h"
#include "fullscreen/editors/device_lists.h"
#include "fullscreen/editors/rom_define_steps.h"
#include "fullscreen/editors/romdef_sort.h"
#include "fullscreen/screen/line_input.h"
#include "fullscreen/screen/menu.h"
#include "fullscreen/screen/screen_codes.h"
#include "fullscreen/screen/screen_ui.h"
#include "platform/terminal/key_codes.h"

namespace rw {

namespace {

constexpr int kRecordsMax = 999;  // the count has three digits
constexpr int kNoteRow = 23;

constexpr const char* kChangeItems[9] = {"Name    ", "Categry ", "Vcc     ", "Vpp     ", "Pals    ",
                                         "Retry   ", "Mul     ", "Disp    ", "Quit    "};

class RomDefine {
 public:
  RomDefine(Context& cx, ScreenUi& ui) : cx_(cx), ui_(ui) {}
  void run();

 private:
  void refresh() { menu_refresh(ui_, kDeviceListMenu, kDeviceListTitle, count_); }
  bool refused();
  int apply(const std::function<int()>& change);
  int locate(const std::string& line, int hint);
  void add();
  void change(int i);
  void remove(int i);
  int write_record(int i, const RomDef& def);
  void note(std::string text, std::string log_text);
  void note_failed_write();
  void show_note();

  Context& cx_;
  ScreenUi& ui_;
  int count_ = 0;
  bool writable_ = false;
  std::string note_;  // shown on the bottom row until the next key
};

// A note on the bottom row in red, and the same in the message log.
void RomDefine::note(std::string text, std::string log_text) {
  note_ = std::move(text);
  cx_.fe->fe_msg(log_text, Tone::alert);
}

// The commit has posted the file and the reason; the bottom row says that
// nothing changed.
void RomDefine::note_failed_write() {
  note_ = "ROM.CFG could not be written and was left as it was: see the message window";
}

void RomDefine::show_note() {
  if (!writable_) {
    ui_.scr.put_field(0, kNoteRow, 80,
                      "ROM.CFG is read-only: no device can be added, deleted, changed or sorted",
                      attr_red);
  } else {
    ui_.scr.put_field(0, kNoteRow, 80, note_, note_.empty() ? attr_white : attr_red);
  }
  note_.clear();
}

// A catalogue that may not be written is only shown; its changes are
// refused before anything is asked, so no typed value is lost on the way.
bool RomDefine::refused() { return !writable_; }

// Runs change on the catalogue as the disk holds it now, under its lock
// (another romwriter may have changed it since the editor opened), and
// takes the record count from that read, whatever the outcome: the list
// then shows the records the file holds.
int RomDefine::apply(const std::function<int()>& change) {
  const int result = romdef_change(cx_, change);
  if (result < 0 && cx_.device.rom_cfg.failure == kCatalogueInUse) {
    note_ = std::string(kCatalogueInUse) + ": nothing was changed";
  }
  const int count = romdef_count_get(cx_);
  if (count >= 0) count_ = count;
  refresh();
  return result;
}

// Where the record that read as line is now: at hint when it is still
// there, else the first record that reads the same; -1 when no record does
// (another program changed or deleted it), after a note.
int RomDefine::locate(const std::string& line, int hint) {
  std::string now;
  if (hint >= 0 && hint < count_ && romdef_line_read(cx_, hint, now) == 0 && now == line) {
    return hint;
  }
  for (int k = 0; k < count_; ++k) {
    if (romdef_line_read(cx_, k, now) == 0 && now == line) return k;
  }
  note("Another program has changed or deleted this device: nothing was changed",
       "device changed elsewhere: not written ");
  return -1;
}

int RomDefine::write_record(int i, const RomDef& def) {
  std::string line;
  if (romdef_encode(def, line) < 0) return -1;
  return romdef_line_write(cx_, i, line);
}

void RomDefine::add() {
  auto full = [this] {
    note("ROM.CFG holds 999 devices, the most it can count: no device is added",
         "999 devices: no more can be added ");
  };
  if (count_ >= kRecordsMax) {
    full();
    return;
  }
  refresh();
  DefineEdit e{cx_, ui_, RomDef{}};
  e.record.vcc = std::string(7, ' ');
  e.record.vpp = std::string(7, ' ');
  step_name(e, false);
  step_category(e);
  refresh();
  step_vcc(e);
  step_vpp(e);
  refresh();
  step_mantissa(e);
  step_decade(e);
  step_retry(e);
  step_multiplier(e);
  step_display(e);
  if (e.edit_cancel) return;
  // The record goes behind the records the file holds now; it and the new
  // count reach the disk together, or neither does.
  bool wrote = false;
  const int result = apply([&] {
    const int n = romdef_count_get(cx_);
    if (n < 0) return -1;
    if (n >= kRecordsMax) {
      full();
      return -1;
    }
    if (write_record(n, e.record) < 0 || romdef_count_put(cx_, n + 1) < 0) return -1;
    wrote = true;
    return 0;
  });
  if (result < 0 && wrote) note_failed_write();
}

void RomDefine::change(int i) {
  refresh();
  std::string line;
  if (romdef_line_read(cx_, i, line) < 0) return;
  DefineEdit e{cx_, ui_, romdef_decode(line)};
  // The record as it read when the edit began (and after each pass): found
  // again in the file as it is then, wherever another program moved it.
  std::string was = line;
  e.on_values = true;
  ui_.menus[kChangeMenu].item_text = [](int j) {
    return std::string(j >= 0 && j < 9 ? kChangeItems[j] : "");
  };
  const std::string title = label_text(ui_.lang, Label::define_change_title);
  for (;;) {
    e.edit_cancel = false;
    menu_open(ui_, kChangeMenu, title, 9);
    int j = 0;
    int key = 0;
    do {
      menu_select(ui_, kChangeMenu, title, j, key);
    } while (key != key_return && key != key_esc);
    if (key == key_esc) j = 9;
    menu_close(ui_, kChangeMenu);
    refresh();
    switch (j) {
      case 0:
        step_name(e, true);
        break;
      case 1:
        step_category(e);
        refresh();
        break;
      case 2:
        step_vcc(e);
        break;
      case 3:
        step_vpp(e);
        refresh();
        break;
      case 4:
        step_mantissa(e);
        step_decade(e);
        break;
      case 5:
        step_retry(e);
        break;
      case 6:
        step_multiplier(e);
        break;
      case 7:
        step_display(e);
        break;
      default:
        break;
    }
    bool wrote = false;
    bool gone = false;
    const int result = apply([&] {
      if (romdef_count_get(cx_) < 0) return -1;
      count_ = cx_.device.record_count;
      const int at = locate(was, i);
      if (at < 0) {
        gone = true;
        return -1;
      }
      if (write_record(at, e.record) < 0 || romdef_line_read(cx_, at, was) < 0) return -1;
      i = at;
      wrote = true;
      return 0;
    });
    if (result < 0 && wrote) note_failed_write();
    if (j >= 8 || gone) break;
  }
}

void RomDefine::remove(int i) {
  std::string was;
  if (romdef_line_read(cx_, i, was) < 0) return;
  const RomDef def = romdef_decode(was);
  if (confirm_key(ui_, 10, kNoteRow, romdef_key(def.name) + "This rom delete {return}",
                  attr_cyan) != 1)
    return;
  // The record is found again in the file as it is now; the moved records
  // and the new count reach the disk in one step.
  bool wrote = false;
  const int result = apply([&] {
    if (romdef_count_get(cx_) < 0) return -1;
    count_ = cx_.device.record_count;
    const int at = locate(was, i);
    if (at < 0) return -1;
    std::string line;
    for (int k = at; k < count_ - 1; ++k) {
      if (romdef_line_read(cx_, k + 1, line) < 0 || romdef_line_write(cx_, k, line) < 0) {
        return -1;
      }
    }
    if (romdef_count_put(cx_, count_ - 1) < 0) return -1;
    wrote = true;
    return 0;
  });
  if (result < 0 && wrote) note_failed_write();
}

void RomDefine::run() {
  ui_.scr.clear_screen();
  romdef_open(cx_);
  count_ = romdef_count_get(cx_);
  if (count_ < 0) {  // the catalogue has said what is wrong with it
    romdef_close(cx_);
    cx_.fe->fe_show();
    return;
  }
  writable_ = cx_.device.rom_cfg.writable();
  if (!writable_) cx_.fe->fe_msg("ROM.CFG is read-only ", Tone::alert);
  device_list_items(cx_, ui_);
  menu_open(ui_, kDeviceListMenu, kDeviceListTitle, count_);
  ui_.scr.title_bar(label_text(ui_.lang, Label::define_keys));
  for (;;) {
    show_note();
    int i = 0;
    int key = 0;
    menu_select(ui_, kDeviceListMenu, kDeviceListTitle, i, key);
    if (key == key_esc) break;
    // An empty list names no record.
    const bool on_record = i >= 0 && i < count_;
    const int k = key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
    if (key == key_return) {
      if (on_record && !refused()) change(i);
    } else if (k == 'A') {
      if (!refused()) add();
    } else if (k == 'D') {
      if (on_record && !refused()) remove(i);
    } else if (k == 'S') {
      if (!refused()) {
        // The key is asked before the lock is taken: no one waits on a menu.
        const int sort_key = romdef_sort_key(cx_, ui_);
        bool wrote = false;
        const int result = apply([&] {
          const int n = romdef_count_get(cx_);
          if (n < 0 || !romdef_sort_records(cx_, n, sort_key)) return -1;
          wrote = true;
          return 0;
        });
        if (result < 0 && wrote) note_failed_write();
      }
    } else if (k == 'L') {
      if (romdef_list_file(cx_) < 0) {
        note("romdef.lst was not written: see the message window", "romdef.lst not written ");
      }
    }
  }
  menu_close(ui_, kDeviceListMenu);
  // The bottom row is the main screen's prompt area, which it does not blank.
  ui_.scr.put_field(0, kNoteRow, 80, "", attr_white);
  // Each change has put its count on the disk with it, under the lock:
  // nothing is left to write as the editor ends.
  romdef_close(cx_);
}

}  // namespace

void rom_define(Context& cx, ScreenUi& ui) {
  RomDefine editor(cx, ui);
  editor.run();
}

}  // namespace rw

#include "fullscreen/screen_front_end.h"

#include "core/base/state/context.h"
#include "core/base/text/sjis.h"
#include "fullscreen/editors/hex_editor.h"
#include "fullscreen/editors/rom_define.h"
#include "fullscreen/main_screen.h"
#include "fullscreen/questions/question_screens.h"
#include "fullscreen/screen/line_input.h"
#include "fullscreen/screen/message_window.h"
#include "fullscreen/screen/screen_codes.h"
#include "fullscreen/screen/screen_ui.h"

namespace rw {
namespace {

constexpr uint8_t kAlertAttr = 0x41;
constexpr uint8_t kPromptAttr = 0xA1;
constexpr uint8_t kEraseCheckAttr = 0xC1;
constexpr int kPromptColumn = 40;
constexpr int kPromptRow = 22;
constexpr int kEraseCheckRow = 23;

}  // namespace

// The system's texts fit a window line; the program's own messages that do
// not (a file name too long, a broken ROM.CFG line) go on over the next
// lines, broken between words, instead of losing their end.
void ScreenFrontEnd::fe_msg(std::string_view text, Tone tone) {
  ui_.log.msg_push_wrapped(text, tone == Tone::alert ? kAlertAttr : attr_white);
}

// A detail names files and reasons as the system gives them (UTF-8): the
// window shows them in its own code, as the panel shows a file name.
void ScreenFrontEnd::fe_note(std::string_view text, Tone tone) {
  ui_.log.msg_push_wrapped(sjis(text), tone == Tone::alert ? kAlertAttr : attr_white);
}

void ScreenFrontEnd::fe_show() {
  ui_.log.msg_show(ui_.scr);
  ui_.present();
}

bool ScreenFrontEnd::fe_confirm(std::string_view text) {
  // The Erase check asks on the row below the others, in its own colour.
  const bool erase_check = text.starts_with("Erase check");
  const bool yes = confirm_key(ui_, kPromptColumn, erase_check ? kEraseCheckRow : kPromptRow, text,
                               erase_check ? kEraseCheckAttr : kPromptAttr) == 1;
  // The operation runs until the next wait for a key: Ctrl-C or ESC stops it.
  if (yes) ui_.keys.watch_for_stop();
  // The operation runs next without waiting for a key: the display shows at
  // once that the question is answered, not the prompt for the whole run.
  ui_.present();
  return yes;
}

// After every operation, one that Ctrl-C or ESC stopped included: the
// typed stop has done its work, so the pause waits for its key and the
// program goes back to the menu.
void ScreenFrontEnd::fe_pause() {
  ui_.keys.forget_stop();
  ui_.log.msg_show(ui_.scr);
  message_window_confirm(ui_, kPromptColumn, kPromptRow, "Command message {enter}", kPromptAttr);
  ui_.log.msg_hide(ui_.scr);
}

int ScreenFrontEnd::ask_command() { return screen_ask_command(cx_, ui_); }
int ScreenFrontEnd::ask_device() { return screen_ask_device(cx_, ui_); }
int ScreenFrontEnd::ask_read_medium() { return screen_ask_read_medium(cx_, ui_); }
int ScreenFrontEnd::ask_write_medium() { return screen_ask_write_medium(cx_, ui_); }
int ScreenFrontEnd::ask_verify_medium() { return screen_ask_verify_medium(cx_, ui_); }
int ScreenFrontEnd::ask_alignment() { return screen_ask_alignment(cx_, ui_); }
int ScreenFrontEnd::ask_top() { return screen_ask_top(cx_, ui_); }
int ScreenFrontEnd::ask_total() { return screen_ask_total(cx_, ui_); }
int ScreenFrontEnd::ask_offset() { return screen_ask_offset(cx_, ui_); }
int ScreenFrontEnd::ask_address() { return screen_ask_address(cx_, ui_); }
int ScreenFrontEnd::ask_data() { return screen_ask_data(cx_, ui_); }

void ScreenFrontEnd::fe_clear_screen() { ui_.scr.clear_screen(); }
void ScreenFrontEnd::fe_cursor_show() { ui_.scr.cursor_show(); }
void ScreenFrontEnd::fe_cursor_hide() { ui_.scr.cursor_hide(); }
void ScreenFrontEnd::fe_msg_hide() { ui_.log.msg_hide(ui_.scr); }
void ScreenFrontEnd::fe_main_screen() { screen_ask_command(cx_, ui_); }

void ScreenFrontEnd::fe_hex_editor() { hex_editor(cx_, ui_); }
void ScreenFrontEnd::fe_rom_define() { rom_define(cx_, ui_); }
void ScreenFrontEnd::fe_param_change() { parameter_change(cx_, ui_); }

}  // namespace rw

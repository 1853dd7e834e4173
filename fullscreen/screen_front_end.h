// The front end of the full-screen program: messages collect in the message
// log and show in the message window, the questions are the question
// screens, the command comes from the exec-mode menu of the main screen.
#pragma once

#include <string_view>

#include "core/base/services/front_end.h"

namespace rw {

struct Context;
struct ScreenUi;

class ScreenFrontEnd : public FrontEnd {
 public:
  ScreenFrontEnd(Context& cx, ScreenUi& ui) : cx_(cx), ui_(ui) {}

  void fe_msg(std::string_view text, Tone tone) override;
  // A message or detail line goes on over as many window lines as it needs.
  void fe_note(std::string_view text, Tone tone) override;
  void fe_show() override;
  bool fe_confirm(std::string_view text) override;
  void fe_pause() override;

  int ask_command() override;
  int ask_device() override;
  int ask_read_medium() override;
  int ask_write_medium() override;
  int ask_verify_medium() override;
  int ask_alignment() override;
  int ask_top() override;
  int ask_total() override;
  int ask_offset() override;
  int ask_address() override;
  int ask_data() override;

  void fe_clear_screen() override;
  void fe_cursor_show() override;
  void fe_cursor_hide() override;
  void fe_msg_hide() override;
  void fe_main_screen() override;

  void fe_hex_editor() override;
  void fe_rom_define() override;
  void fe_param_change() override;

 private:
  Context& cx_;
  ScreenUi& ui_;
};

}  // namespace rw

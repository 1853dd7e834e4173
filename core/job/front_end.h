// The operations through which the command loop and the operation sequences
// talk to the operator. romwriter implements them with its full screen,
// romwriter_tty with line prompts; the sequences never know which one runs.
#pragma once

#include <string_view>

namespace rw {

// Every message line is normal (white, attribute E1h) or alert (red, 41h).
enum class Tone { normal, alert };

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // Output side. Texts are Shift-JIS byte strings.
  virtual void fe_msg(std::string_view text, Tone tone) = 0;
  virtual void fe_show() = 0;
  virtual bool fe_confirm(std::string_view text) = 0;
  virtual void fe_pause() = 0;

  // The questions. Each does nothing while job_error is -1 or its given flag
  // is set; a failure or cancel sets job_error to -1 and returns -1.
  virtual int ask_command() = 0;
  virtual int ask_device() = 0;
  virtual int ask_read_medium() = 0;
  virtual int ask_write_medium() = 0;
  virtual int ask_verify_medium() = 0;
  virtual int ask_alignment() = 0;
  virtual int ask_top() = 0;
  virtual int ask_total() = 0;
  virtual int ask_offset() = 0;
  virtual int ask_address() = 0;
  virtual int ask_data() = 0;

  // Screen control around the command loop. Only the full-screen program has a
  // screen to clear, a cursor and a message window; the line-mode front end
  // keeps these defaults, which do nothing.
  virtual void fe_clear_screen() {}
  virtual void fe_cursor_show() {}
  virtual void fe_cursor_hide() {}
  virtual void fe_msg_hide() {}  // blanks the message window after the pause
  // The screen of a command given on the command line, which ask_command
  // does not ask: romwriter's main screen with the current parameters.
  virtual void fe_main_screen() {}

  // Commands that belong to one front end. The command loop offers each only
  // in the program that has it ("FS", "RD", "PC" in romwriter, "RP" in
  // romwriter_tty); elsewhere the command is illegal and these are not called.
  virtual void fe_hex_editor() {}    // "FS": full-screen hex editor
  virtual void fe_rom_define() {}    // "RD": device definition editor
  virtual void fe_param_change() {}  // "PC": parameter change with its locks
  virtual void fe_list_devices() {}  // "RP": list of the defined devices
};

}  // namespace rw

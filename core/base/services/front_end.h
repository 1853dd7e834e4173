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

  // A line of detail beyond the system's own texts: a file name with the
  // system's reason, dropped data, a transfer's summary, an interrupt. Line
  // mode writes it to standard error so that standard output keeps exactly
  // its texts; the full-screen program shows it as a line of its message
  // window (this default). No line end in text; unlike the other texts it
  // is UTF-8, as the system gives names and reasons.
  virtual void fe_note(std::string_view text, Tone tone) { fe_msg(text, tone); }
  // A window the operator gave that runs past the end of its source, text
  // saying where it ends. True when the front end refuses it as a usage
  // error of the job (it has reported text and set job_error: batch mode with
  // the window from long options); false, this default, when the window is
  // cut at that end as the single-letter options have it.
  virtual bool fe_refuse_window(std::string_view text) {
    (void)text;
    return false;
  }
  // The progress line of a long device operation, redrawn in place; an
  // empty text clears it. Only a terminal shows it (the default: nowhere).
  virtual void fe_progress(std::string_view text) { (void)text; }
  virtual bool fe_progress_wanted() const { return false; }

  // The questions. The core calls them only through ask() (questions.h),
  // which does the checks that make a question do nothing: job_error is -1,
  // the answer was given on the command line, or (romwriter) the parameter is
  // locked, each in the program's own order; a locked write or verify medium
  // is bound again there. A front end implements the asking alone:
  // - it shows the question, stores the answer in JobParams and returns 0
  //   (ask_device in romwriter: the device chooser's key);
  // - a cancel sets job_error to -1; an answer that cannot be used is posted
  //   as an alert (input_error) with job_error -1 and the result -1;
  // - the media questions still look at their given flags themselves: the
  //   medium's flag skips the menu, the file name's flag the name, and the
  //   binding (bind_read_medium and so on) comes between the two;
  // - a question that asks another one (the device after "Rom verify") calls
  //   ask(), so the checks hold for it too.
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

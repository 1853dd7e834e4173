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
};

}  // namespace rw

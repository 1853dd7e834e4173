// The line-mode front end of romwriter_tty: every question is a prompt on
// standard output answered by one line of standard input, every message is
// printed at once. When standard input is exhausted, whatever prompt is
// waiting ends the program as the command "Q" would, with exit_code.
#pragma once

#include <string>
#include <string_view>

#include "core/base/services/front_end.h"
#include "core/base/state/context.h"

namespace rw {

class TtyFrontEnd : public FrontEnd {
 public:
  explicit TtyFrontEnd(Context& cx) : cx_(cx) {}

  void fe_msg(std::string_view text, Tone tone) override;
  void fe_show() override {}
  bool fe_confirm(std::string_view text) override;
  void fe_pause() override {}
  // Details go to standard error, one line each.
  void fe_note(std::string_view text, Tone tone) override;
  void fe_progress(std::string_view text) override;
  bool fe_progress_wanted() const override;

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

  void fe_list_devices() override { list_devices(); }
  // "RP": the names of every record of the catalogue, five to a line.
  void list_devices();

 private:
  void print(std::string_view text);
  // One answer line, at most `limit` characters kept (the rest of the line is
  // dropped). An exhausted input ends the program here.
  std::string read_answer(std::size_t limit);
  // As read_answer, but *too_long tells whether the line had more than limit
  // characters; nothing is cut then.
  std::string read_whole_answer(std::size_t limit, bool& too_long, bool raw = false);
  // Reads a hex answer into field; -1 after printing error.
  int read_hex(int32_t& field, const char* error);
  // Reads the file name of a medium into name; -1 when it does not fit.
  int read_file_name(std::string& name);

  Context& cx_;
  bool progress_shown_ = false;
};

// A menu answer read as a decimal number: blanks and tabs skipped, an
// optional sign, the digits up to the first other character; 0 without
// digits. Values beyond the 16-bit range stop at its ends.
int16_t menu_number(std::string_view answer);

}  // namespace rw

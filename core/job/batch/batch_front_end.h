// Batch mode: a front end laid over the program's own that never reads
// standard input and never prompts. A question that the options left open
// takes its safe default (alignment A, top 0, everything, offset 0, Rom
// verify, a read file's format from its content, a write file's from its
// extension, each choice of a format named on standard error) or ends the
// job as a usage error that names the missing option. The console under it
// reads nothing either.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/services/console.h"
#include "core/base/services/front_end.h"

namespace rw {

struct Context;

// Without batch mode it only passes everything on to the program's own
// front end, keeping the first alert line of each operation for its result
// line.
class BatchFrontEnd : public FrontEnd {
 public:
  // window_given: the window came from long options (--top, --count), which
  // batch mode takes as they are: one that runs past the source is refused.
  BatchFrontEnd(Context& cx, FrontEnd& inner, bool batch, bool window_given = false)
      : cx_(cx), inner_(inner), batch_(batch), window_given_(batch && window_given) {}

  bool batch() const { return batch_; }
  // The first alert message or note of the operation ("Rom type input
  // error", "Read file open error"); start_operation forgets it.
  const std::string& first_alert() const { return first_alert_; }
  // The operator answered No at the confirmation of the operation.
  bool refused() const { return refused_; }
  void start_operation() {
    first_alert_.clear();
    refused_ = false;
  }

  // A question that no default answers was met (the job did not start).
  bool usage_error() const { return usage_error_; }
  // The text of the first such error.
  const std::string& usage_text() const { return usage_text_; }
  // A usage error found outside a question (the dry run's own checks).
  int refuse(std::string_view text);
  // After an operation whose write file could not take all its data (the
  // records its name or --format chose): a note naming the extension or
  // the format that would hold it.
  void note_wider_records();

  void fe_msg(std::string_view text, Tone tone) override;
  void fe_show() override { inner_.fe_show(); }
  bool fe_confirm(std::string_view text) override;
  void fe_pause() override;
  void fe_note(std::string_view text, Tone tone) override;
  bool fe_refuse_window(std::string_view text) override;
  void fe_progress(std::string_view text) override { inner_.fe_progress(text); }
  bool fe_progress_wanted() const override { return inner_.fe_progress_wanted(); }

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

  void fe_list_devices() override { inner_.fe_list_devices(); }

 private:
  int missing(std::string_view what);
  // Names the format of a read file that no option named, from its
  // content; -1 after a usage error (a text format's name on other content).
  int guess_read_format();

  Context& cx_;
  FrontEnd& inner_;
  void keep_alert(std::string_view text, Tone tone);

  bool batch_;
  bool window_given_;
  bool usage_error_ = false;
  std::string usage_text_;
  std::string first_alert_;
  bool refused_ = false;
};

// Standard output as it is, or (quiet) only its data; standard input always
// at its end.
class BatchConsole : public Console {
 public:
  explicit BatchConsole(Console& inner, bool quiet = false) : inner_(inner), quiet_(quiet) {}
  void write(std::string_view text) override {
    if (!quiet_) inner_.write(text);
  }
  void write_data(std::string_view text) override { inner_.write_data(text); }
  std::optional<std::string> read_line() override { return std::nullopt; }
  std::optional<std::string> read_raw_line() override { return std::nullopt; }
  void write_error(std::string_view text) override { inner_.write_error(text); }
  bool error_is_terminal() const override { return inner_.error_is_terminal(); }
  std::string output_error() const override { return inner_.output_error(); }
  bool close_output() override { return inner_.close_output(); }

 private:
  Console& inner_;
  bool quiet_;
};

}  // namespace rw

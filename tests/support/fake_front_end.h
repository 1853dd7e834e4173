// A front end for tests of the core: it records every call as one event
// ("msg:<text>", "alert:<text>", "show", "pause", "ask_top" ...) and answers
// ask_command from a script of commands ("Q" once the script is used up).
// The other questions only record themselves and return 0.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/base/services/silent_front_end.h"
#include "core/base/state/context.h"

namespace rw::test {

class FakeFrontEnd : public SilentFrontEnd {
 public:
  explicit FakeFrontEnd(Context& cx, std::deque<std::string> commands = {})
      : cx_(cx), commands_(std::move(commands)) {}

  std::vector<std::string> events;
  bool confirm_answer = true;

  // Only the message events, in order.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto& e : events) {
      if (e.rfind("msg:", 0) == 0 || e.rfind("alert:", 0) == 0) out.push_back(e);
    }
    return out;
  }

  void fe_msg(std::string_view text, Tone tone) override {
    events.push_back((tone == Tone::alert ? "alert:" : "msg:") + std::string(text));
  }
  void fe_show() override { events.push_back("show"); }
  // Details beyond the system's texts, kept apart from the messages.
  void fe_note(std::string_view text, Tone) override { notes.emplace_back(text); }
  std::vector<std::string> notes;
  bool fe_confirm(std::string_view text) override {
    events.push_back("confirm:" + std::string(text));
    return confirm_answer;
  }
  void fe_pause() override { events.push_back("pause"); }

  int ask_command() override {
    events.push_back("ask_command");
    if (commands_.empty()) {
      cx_.job.exec_mode = "Q";
    } else {
      cx_.job.exec_mode = commands_.front();
      commands_.pop_front();
    }
    return 0;
  }
  int ask_device() override { return record("ask_device"); }
  int ask_read_medium() override { return record("ask_read_medium"); }
  int ask_write_medium() override { return record("ask_write_medium"); }
  int ask_verify_medium() override { return record("ask_verify_medium"); }
  int ask_alignment() override { return record("ask_alignment"); }
  int ask_top() override { return record("ask_top"); }
  int ask_total() override { return record("ask_total"); }
  int ask_offset() override { return record("ask_offset"); }
  int ask_address() override { return record("ask_address"); }
  int ask_data() override { return record("ask_data"); }

  void fe_clear_screen() override { events.push_back("clear_screen"); }
  void fe_cursor_show() override { events.push_back("cursor_show"); }
  void fe_cursor_hide() override { events.push_back("cursor_hide"); }
  void fe_msg_hide() override { events.push_back("msg_hide"); }
  void fe_hex_editor() override { events.push_back("hex_editor"); }
  void fe_rom_define() override { events.push_back("rom_define"); }
  void fe_param_change() override { events.push_back("param_change"); }
  void fe_list_devices() override { events.push_back("list_devices"); }

 private:
  int record(const char* name) {
    events.push_back(name);
    return 0;
  }
  Context& cx_;
  std::deque<std::string> commands_;
};

}  // namespace rw::test

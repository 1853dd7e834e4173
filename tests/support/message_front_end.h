// A front end that records the messages posted to it; every question
// answers -1. For tests of routines that only post messages.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/job/front_end.h"

namespace rw::test {

class MessageFrontEnd : public FrontEnd {
 public:
  void fe_msg(std::string_view text, Tone tone) override {
    msgs.emplace_back(std::string(text), tone);
  }
  void fe_show() override { ++shows; }
  // Details beyond the system's texts, kept apart from the messages.
  void fe_note(std::string_view text, Tone) override { notes.emplace_back(text); }
  std::vector<std::string> notes;
  bool fe_confirm(std::string_view) override { return true; }
  void fe_pause() override {}
  int ask_command() override { return -1; }
  int ask_device() override { return -1; }
  int ask_read_medium() override { return -1; }
  int ask_write_medium() override { return -1; }
  int ask_verify_medium() override { return -1; }
  int ask_alignment() override { return -1; }
  int ask_top() override { return -1; }
  int ask_total() override { return -1; }
  int ask_offset() override { return -1; }
  int ask_address() override { return -1; }
  int ask_data() override { return -1; }

  std::vector<std::string> texts() const {
    std::vector<std::string> t;
    for (const auto& m : msgs) t.push_back(m.first);
    return t;
  }
  bool has(std::string_view text) const {
    for (const auto& m : msgs) {
      if (m.first == text) return true;
    }
    return false;
  }

  std::vector<std::pair<std::string, Tone>> msgs;
  int shows = 0;
};

}  // namespace rw::test

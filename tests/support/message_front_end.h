// A front end that records the messages posted to it and agrees to every
// confirmation; the questions leave every value as it stands. For tests of
// routines that post messages.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/services/silent_front_end.h"

namespace rw::test {

class MessageFrontEnd : public SilentFrontEnd {
 public:
  void fe_msg(std::string_view text, Tone tone) override {
    msgs.emplace_back(std::string(text), tone);
  }
  void fe_show() override { ++shows; }
  // Details beyond the system's texts, kept apart from the messages.
  void fe_note(std::string_view text, Tone) override { notes.emplace_back(text); }
  std::vector<std::string> notes;
  bool fe_confirm(std::string_view) override { return true; }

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

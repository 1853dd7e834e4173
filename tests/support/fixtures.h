// Fixtures shared by the test programs.
#pragma once

#include <deque>
#include <string>

#include "core/job/console.h"

namespace rw::test {

// A console whose input is a script of lines and whose output is collected.
class ScriptConsole : public Console {
 public:
  explicit ScriptConsole(std::deque<std::string> lines = {}) : lines_(std::move(lines)) {}
  void write(std::string_view text) override { out.append(text); }
  std::optional<std::string> read_line() override {
    if (lines_.empty()) return std::nullopt;
    std::string l = lines_.front();
    lines_.pop_front();
    return l;
  }
  void add_line(std::string l) { lines_.push_back(std::move(l)); }
  std::string out;

 private:
  std::deque<std::string> lines_;
};

}  // namespace rw::test

// Fixtures shared by the test programs.
#pragma once

#include <deque>
#include <string>

#include "core/base/services/console.h"

namespace rw::test {

// A console whose input is a script of lines and whose output is collected.
class ScriptConsole : public Console {
 public:
  explicit ScriptConsole(std::deque<std::string> lines = {}) : lines_(std::move(lines)) {}
  void write(std::string_view text) override { out.append(text); }
  void write_error(std::string_view text) override { err.append(text); }
  bool error_is_terminal() const override { return err_terminal; }
  std::string output_error() const override { return output_failure; }
  std::optional<std::string> read_line() override {
    if (lines_.empty()) return std::nullopt;
    std::string l = lines_.front();
    lines_.pop_front();
    return l;
  }
  void add_line(std::string l) { lines_.push_back(std::move(l)); }
  std::string out;
  std::string err;             // standard error
  bool err_terminal = false;   // pretend standard error is a terminal
  std::string output_failure;  // pretend standard output failed, for this reason

 private:
  std::deque<std::string> lines_;
};

}  // namespace rw::test

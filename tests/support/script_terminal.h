// An operator's terminal that answers from a script and keeps every
// question it was asked; past the script it gives no more (end of file).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/services/operator_terminal.h"

namespace rw::test {

class ScriptTerminal : public OperatorTerminal {
 public:
  explicit ScriptTerminal(std::vector<std::string> answers = {}) : answers_(std::move(answers)) {}
  std::optional<std::string> ask(std::string_view question) override {
    questions.emplace_back(question);
    if (next_ >= answers_.size()) return std::nullopt;
    return answers_[next_++];
  }
  std::vector<std::string> questions;

 private:
  std::vector<std::string> answers_;
  std::size_t next_ = 0;
};

}  // namespace rw::test

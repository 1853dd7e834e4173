/*
 * Turns script text into key codes and hands them out in order, stored keys first, then those of
 * the stream. Each stored key has a flag for typed ahead, and discard_typed and stop_typed look
 * only at the unbroken run of flagged keys from next_. Asking for a key ends the watch, so
 * stop_typed finds no new stop until watch_for_stop is called again.
 */
#include "platform/terminal/key_script.h"

#include <cstdlib>

#include "core/base/services/program_exit.h"
#include "core/base/text/sjis.h"
#include "platform/terminal/key_codes.h"

namespace rw {
namespace {

std::optional<int> named_key(std::string_view name) {
  struct Named {
    std::string_view name;
    int code;
  };
  static constexpr Named names[] = {
      {"enter", key_return}, {"return", key_return}, {"esc", key_esc},      {"bs", key_bs},
      {"up", key_up},        {"down", key_down},     {"left", key_left},    {"right", key_right},
      {"home", key_home},    {"ctrl-c", key_ctrl_c}, {"pgup", key_page_up}, {"pgdn", key_page_down},
  };
  for (const Named& n : names)
    if (n.name == name) return n.code;
  if (name.size() == 2) {
    char* end = nullptr;
    std::string digits(name);
    long v = std::strtol(digits.c_str(), &end, 16);
    // Both characters must be used up: {1b} gives 27, while {1g} stops after the 1 and is refused.
    if (end == digits.c_str() + 2) return static_cast<int>(v);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<uint8_t>> parse_key_script(std::string_view script, std::string* error) {
  std::vector<uint8_t> keys;
  std::string text;  // literal text waiting to be converted
  auto flush = [&] {
    for (char c : sjis(text)) keys.push_back(static_cast<uint8_t>(c));
    text.clear();
  };
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '{') {
      text.push_back(script[i]);
      continue;
    }
    if (i + 1 < script.size() && script[i + 1] == '{') {
      text.push_back('{');
      ++i;
      continue;
    }
    std::size_t close = script.find('}', i);
    std::optional<int> key;
    if (close != std::string_view::npos) key = named_key(script.substr(i + 1, close - i - 1));
    // A "{" that is never closed leaves key empty too, and ends in the same error.
    if (!key) {
      if (error != nullptr) *error = "unknown key in script: " + std::string(script.substr(i));
      return std::nullopt;
    }
    // Waiting text goes out first, or in "ab{enter}" RETURN would come before a and b.
    flush();
    keys.push_back(static_cast<uint8_t>(*key));
    i = close;
  }
  flush();
  return keys;
}

bool ScriptKeys::add_keys(std::string_view script, bool typed_ahead) {
  auto keys = parse_key_script(script);
  if (!keys) return false;
  keys_.insert(keys_.end(), keys->begin(), keys->end());
  // Fills only the new slots: with 3 keys held and 2 added, flags 3 and 4 are set.
  typed_ahead_.resize(keys_.size(), typed_ahead);
  return true;
}

bool ScriptKeys::add(std::string_view script) { return add_keys(script, false); }
bool ScriptKeys::add_typed_ahead(std::string_view script) { return add_keys(script, true); }

void ScriptKeys::discard_typed() {
  while (next_ < keys_.size() && typed_ahead_[next_]) ++next_;
}

bool ScriptKeys::stop_typed() {
  // Looks ahead without moving next_, so the Ctrl-C or ESC found is still there to be read or
  // discarded.
  for (std::size_t i = next_; watching_ && !stop_ && i < keys_.size() && typed_ahead_[i]; ++i)
    stop_ = keys_[i] == key_ctrl_c || keys_[i] == key_esc;
  return stop_;
}

int ScriptKeys::get_key() {
  watching_ = false;
  ++waits_;
  // Runs before any key is looked for, so the hook is called even when the script has run out.
  if (on_wait_) on_wait_();
  if (next_ < keys_.size()) return keys_[next_++];
  if (stream_) {
    if (const std::optional<uint8_t> key = stream_()) return *key;
  }
  program_exit(exhausted_status);
}

}  // namespace rw

// Headless key input: the keys of a script, one after the other. A script is
// text in which "{name}" stands for a key: {enter} {return} {esc} {bs} {up}
// {down} {left} {right} {home} {ctrl-c} {pgup} {pgdn}, {xx} for the key code xx in hex,
// and {{ for "{". Other text is taken as typed; UTF-8 characters become
// their Shift-JIS bytes, so "ＲＯＭ" types the same bytes as on the target.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_source.h"

namespace rw {

// The key codes of a script; nullopt (and `error` set) for an unknown {name}.
std::optional<std::vector<uint8_t>> parse_key_script(std::string_view script,
                                                     std::string* error = nullptr);

class ScriptKeys : public KeySource {
 public:
  explicit ScriptKeys(std::vector<uint8_t> keys = {})
      : keys_(std::move(keys)), typed_ahead_(keys_.size(), false) {}

  // Adds the keys of a script; false (nothing added) when it does not parse.
  bool add(std::string_view script);
  void add_key(uint8_t key) {
    keys_.push_back(key);
    typed_ahead_.push_back(false);
  }
  // Adds keys as the operator types them while an operation runs, before
  // the program asks: read in turn when asked for, but dropped by
  // discard_typed, and a Ctrl-C or ESC among them stops a watched operation.
  bool add_typed_ahead(std::string_view script);

  // Keys beyond those added, taken one at a time as the program asks for
  // them (a script file read as a stream); nullopt at its end.
  void stream_from(std::function<std::optional<uint8_t>()> next) { stream_ = std::move(next); }

  // Called before each key is handed out, while the program waits for it:
  // where a headless run takes its screen dumps.
  void on_wait(std::function<void()> hook) { on_wait_ = std::move(hook); }

  // The next key. A program that asks for more keys than the script holds
  // is ended with status `exhausted_status` (through program_exit).
  int get_key() override;

  void discard_typed() override;
  void watch_for_stop() override { watching_ = true; }
  bool stop_typed() override;
  void forget_stop() override {
    watching_ = false;
    stop_ = false;
  }

  std::size_t remaining() const { return keys_.size() - next_; }
  std::size_t waits() const { return waits_; }
  int exhausted_status = 1;

 private:
  bool add_keys(std::string_view script, bool typed_ahead);

  std::vector<uint8_t> keys_;
  std::vector<bool> typed_ahead_;  // per key
  std::size_t next_ = 0;
  bool watching_ = false;
  bool stop_ = false;
  std::size_t waits_ = 0;
  std::function<void()> on_wait_;
  std::function<std::optional<uint8_t>()> stream_;
};

}  // namespace rw

// The full-screen program without a terminal, for tests and scripts: keys
// come from a key script, and the screen is written out as UTF-8 text - at
// every key the program waits for, or only once at the end - each dump
// headed by a line "--- screen N ---". With attributes on, each text line
// is followed by its attribute letters (see attr_line) after "    |".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/key_script.h"
#include "platform/terminal/key_script_file.h"
#include "platform/terminal/text_vram.h"

namespace rw {

// Reads a key script file; line ends in the file are not keys (write
// {enter} for RETURN), so a long script can be split over lines. nullopt and
// `error` set when the file cannot be read or does not parse.
std::optional<std::vector<uint8_t>> load_key_script(const std::string& path, std::string& error);

class HeadlessSession {
 public:
  enum class Dumps { every_wait, at_end };

  // `sink` receives the dumps (UTF-8 text).
  HeadlessSession(std::vector<uint8_t> keys, Dumps dumps, bool with_attrs,
                  std::function<void(std::string_view)> sink);
  // The keys of a script file, read as the program asks for them.
  HeadlessSession(std::unique_ptr<KeyScriptFile> script, Dumps dumps, bool with_attrs,
                  std::function<void(std::string_view)> sink);

  KeySource& keys() { return keys_; }
  // The screen to dump (the program's, once it exists).
  void attach(const TextVram& vram) { vram_ = &vram; }
  // Writes one dump now (the program calls it at its end).
  void dump();

 private:
  std::unique_ptr<KeyScriptFile> script_;
  const TextVram* vram_ = nullptr;
  ScriptKeys keys_;
  bool with_attrs_;
  std::function<void(std::string_view)> sink_;
  int count_ = 0;
};

// The screen as text lines, each followed by its attribute letters.
std::string screen_dump_with_attrs(const TextVram& vram);

}  // namespace rw

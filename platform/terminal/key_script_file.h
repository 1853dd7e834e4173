// A key script file read as a stream (ROMW_KEYS): the keys are parsed as
// the program asks for them, a piece of the file at a time, so that a
// script of any length keeps the memory flat. The file is checked whole
// first (one pass that keeps nothing), so that a script with an unknown key
// name is refused before the program starts, as a script read whole is.
// The text is that of parse_key_script; line ends in the file are not keys.
// A file that cannot be read twice (a pipe) is read whole instead.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rw {

class KeyScriptFile {
 public:
  // The checked script of `path`; null and `error` set when it cannot be
  // read or does not parse.
  static std::unique_ptr<KeyScriptFile> open(const std::string& path, std::string& error);

  // The next key; nullopt at the end of the script.
  std::optional<uint8_t> next();

 private:
  KeyScriptFile() = default;
  // Parses the next piece of the file into keys_; false at the end of the
  // file or on an error (error_ set).
  bool parse_piece();
  // The next character that is no line end; -1 at the end.
  int get();

  std::ifstream in_;
  std::deque<uint8_t> keys_;
  std::vector<uint8_t> whole_;  // a script read whole (a pipe)
  std::size_t whole_next_ = 0;
  int back_ = -1;  // a character read ahead, given again by get()
  std::array<char, 1 << 16> buf_{};
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
  bool streaming_ = false;
  std::string error_;
};

}  // namespace rw

// The option letters a program accepts, found by asking parse_option itself
// about every letter, and the letters a text documents.
#pragma once

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"
#include "core/job/options.h"
#include "support/fixtures.h"
#include "support/message_front_end.h"

namespace rw::test {

// A letter is accepted unless parse_option answers "Such option is not
// supported". (-R looks the device up in ROM.CFG; where there is none the
// program would end, which is not the unsupported path either.)
inline std::set<char> accepted_option_letters(Program program) {
  std::set<char> letters;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    Context cx(program);
    ScriptConsole console;
    MessageFrontEnd fe;
    cx.console = &console;
    cx.fe = &fe;
    try {
      parse_option(cx, letter, "0");
    } catch (const ProgramExit&) {
    }
    bool unsupported = false;
    for (const auto& text : fe.texts()) {
      if (text.find("Such option is not supported") != std::string::npos) unsupported = true;
    }
    if (!unsupported) letters.insert(letter);
  }
  return letters;
}

// Every letter L for which a line of text matches pattern, whose first group
// is L.
inline std::set<char> letters_in(const std::string& text, const std::regex& pattern) {
  std::set<char> letters;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, pattern)) letters.insert(m[1].str()[0]);
  }
  return letters;
}

inline std::string as_string(const std::set<char>& letters) {
  return std::string(letters.begin(), letters.end());
}

}  // namespace rw::test

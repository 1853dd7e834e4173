// romwriter_tty --list-devices=PATTERN as the operator runs it on the
// bundled catalogue: a pattern finds an entry by its name or by its
// category's name, without regard to case; with --json the entries are one
// valid JSON array.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "tty_run.h"

namespace rw {
namespace {

using test::TtyResult;
using test::Workspace;

// The status of a pattern that matches no entry: a failure of its own,
// named on standard error.
constexpr int kNoMatchStatus = 1;

// The first field (the name) of each line of the list.
std::vector<std::string> names(const std::string& out) {
  std::vector<std::string> found;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) found.push_back(line.substr(0, line.find(' ')));
  return found;
}

// A JSON reader that only says whether a text is one value and nothing
// else, and counts the members of the top-level array.
class JsonCheck {
 public:
  explicit JsonCheck(const std::string& s) : s_(s) {}
  // True when the whole text is one array (blanks around it); its length in n.
  bool array(int& n) {
    blanks();
    if (!eat('[')) return false;
    n = 0;
    blanks();
    if (!eat(']')) {
      do {
        if (!value()) return false;
        ++n;
      } while (eat(','));
      if (!eat(']')) return false;
    }
    blanks();
    return i_ == s_.size();
  }

 private:
  void blanks() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  bool eat(char c) {
    blanks();
    if (i_ >= s_.size() || s_[i_] != c) return false;
    ++i_;
    return true;
  }
  bool string() {
    if (!eat('"')) return false;
    while (i_ < s_.size() && s_[i_] != '"') {
      if (static_cast<unsigned char>(s_[i_]) < 0x20) return false;
      i_ += s_[i_] == '\\' ? 2 : 1;
    }
    return i_++ < s_.size();
  }
  bool value() {
    blanks();
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    if (c == '"') return string();
    if (c == '{') {
      ++i_;
      if (eat('}')) return true;
      do {
        if (!string() || !eat(':') || !value()) return false;
      } while (eat(','));
      return eat('}');
    }
    if (c == '[') {
      ++i_;
      if (eat(']')) return true;
      do {
        if (!value()) return false;
      } while (eat(','));
      return eat(']');
    }
    const std::size_t from = i_;
    while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '-' ||
                              s_[i_] == '+' || s_[i_] == '.'))
      ++i_;
    const std::string word = s_.substr(from, i_ - from);
    if (word == "true" || word == "false" || word == "null") return true;
    return !word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-');
  }

  const std::string& s_;
  std::size_t i_ = 0;
};

TEST(DeviceList, APatternFindsNamesAndCategoriesAndNoMatchListsNothing) {
  const struct {
    const char* what;
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      // 27256 by its name (and category), 27C256 by its category only.
      {"a category name", "27256", {"27256", "27C256"}},
      {"a category name with a glob", "27?024", {"27C1024", "M27C1024"}},
      // M27C1024's category is 271024: only the name finds it.
      {"a name", "M27C1024", {"M27C1024"}},
      {"a name in another case", "m27c1024", {"M27C1024"}},
      {"no match", "27C25X", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace ws;
    const TtyResult r = test::run_tty(ws, {std::string("--list-devices=") + c.pattern}, "");
    EXPECT_EQ(names(r.out), c.names) << r.out;
    EXPECT_EQ(r.status, c.names.empty() ? kNoMatchStatus : 0) << r.err;
    if (c.names.empty()) {
      EXPECT_NE(r.err.find("no device matches " + std::string(c.pattern)), std::string::npos)
          << r.err;
    }
  }
}

TEST(DeviceList, JsonOfSeveralEntriesIsOneArray) {
  const struct {
    const char* pattern;
    int entries;  // -1: more than two
  } cases[] = {{"27C*", -1}, {"271024", 2}, {"27C256", 1}, {"27C25X", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    Workspace ws;
    const TtyResult r =
        test::run_tty(ws, {std::string("--list-devices=") + c.pattern, "--json"}, "");
    const TtyResult lines = test::run_tty(ws, {std::string("--list-devices=") + c.pattern}, "");
    int n = -1;
    EXPECT_TRUE(JsonCheck(r.out).array(n)) << r.out;
    // As many objects as the list has lines.
    EXPECT_EQ(n, static_cast<int>(names(lines.out).size())) << r.out;
    if (c.entries >= 0) {
      EXPECT_EQ(n, c.entries);
    } else {
      EXPECT_GT(n, 2);
    }
  }
}

}  // namespace
}  // namespace rw

// Every option letter that parse_option accepts is documented, and nothing
// else: in the usage that --help prints and in the manual page of the
// program (its synopsis and its OPTIONS section).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "core/job/long_options.h"
#include "option_letters.h"

namespace rw {
namespace {

std::string read_file(const std::string& path) {
  std::ifstream f(path);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The lines of a manual page from ".SH name" up to the next ".SH".
std::string man_section(const std::string& page, const std::string& name) {
  const std::string head = ".SH " + name + "\n";
  const auto from = page.find(head);
  if (from == std::string::npos) return {};
  const auto to = page.find("\n.SH ", from + head.size());
  return page.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

struct ProgramPage {
  Program program;
  const char* page;
};

const ProgramPage kPages[] = {
    {Program::romwriter_tty, "romwriter_tty.1"},
    {Program::romwriter, "romwriter.1"},
};

TEST(DocumentedOptions, UsageListsEveryAcceptedLetterOnItsOwnLine) {
  for (const auto& p : kPages) {
    const std::string usage = usage_text(p.program);
    std::set<char> listed = test::letters_in(usage, std::regex(R"(^  -([A-Z])(?:[<\[ ]|$))"));
    EXPECT_EQ(test::as_string(listed), test::as_string(test::accepted_option_letters(p.program)))
        << p.page;
  }
}

TEST(DocumentedOptions, ManualPageDescribesEveryAcceptedLetter) {
  for (const auto& p : kPages) {
    const std::string page = read_file(std::string(ROMW_SOURCE_DIR) + "/man/" + p.page);
    ASSERT_FALSE(page.empty()) << p.page;
    const std::string accepted = test::as_string(test::accepted_option_letters(p.program));

    // An entry of the OPTIONS list: ".TP", then ".B \-Q", ".BI \-R device", ".BR \-Y [\c".
    const std::string options = man_section(page, "OPTIONS");
    const auto described =
        test::letters_in(options, std::regex(R"(^\.B[IR]? \\-([A-Z])(?:\s|\[|$))"));
    EXPECT_EQ(test::as_string(described), accepted) << p.page << " OPTIONS";

    // The synopsis writes each one as [\fB\-R\fP\fIdevice\fP].
    const std::string synopsis = man_section(page, "SYNOPSIS");
    const auto shown = test::letters_in(synopsis, std::regex(R"(^\[\\fB\\-([A-Z])\\fP)"));
    EXPECT_EQ(test::as_string(shown), accepted) << p.page << " SYNOPSIS";

    // Both long options are there too.
    EXPECT_NE(options.find(".B \\-\\-help"), std::string::npos) << p.page;
    EXPECT_NE(options.find(".B \\-\\-version"), std::string::npos) << p.page;
  }
}

}  // namespace
}  // namespace rw

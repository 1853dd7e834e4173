// --help and --version, and the refusal of every other "--" argument, as
// the program entries see them before anything else runs.
#include "core/job/long_options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/job/version_info.h"

namespace rw {
namespace {

// Captures what answer_long_options writes on its two streams.
struct Answer {
  // Empty when the arguments hold nothing to answer and the program is to go on; otherwise the
  // status it ends with.
  std::optional<int> status;
  std::string out;
  std::string err;
};

// Reads f from its start, since writing left the position at the end, and closes it: a stream can
// be drained once only.
std::string drain(std::FILE* f) {
  std::string text;
  std::rewind(f);
  // c is an int so that EOF stays distinct from a byte FFh.
  for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
  std::fclose(f);
  return text;
}

// Each call gets its own pair of temporary files, so text from one case cannot show up in the
// next. They vanish when drain closes them.
Answer answer(Program program, const std::vector<const char*>& args) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Answer a;
  a.status = answer_long_options(program, args, out, err);
  a.out = drain(out);
  a.err = drain(err);
  return a;
}

TEST(LongOptions, HelpAndVersionAnswerOnStandardOutputWithStatusZero) {
  for (Program p : {Program::romwriter_tty, Program::romwriter}) {
    const Answer help = answer(p, {"--help"});
    // An empty status compares unequal to 0, so this also fails when the option is not answered at
    // all.
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, usage_text(p));
    EXPECT_EQ(help.err, "");

    const Answer version = answer(p, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, version_text(p));
    EXPECT_EQ(version.err, "");
  }
}

TEST(LongOptions, UsageNamesTheProgramItsLongOptionsAndTheManual) {
  const std::string tty = usage_text(Program::romwriter_tty);
  // rfind with position 0 can match only at the very start, which makes this a prefix test.
  EXPECT_EQ(tty.rfind("Usage: romwriter_tty ", 0), 0u);
  EXPECT_NE(tty.find("man romwriter_tty"), std::string::npos);
  EXPECT_NE(tty.find("--version"), std::string::npos);
  const std::string screen = usage_text(Program::romwriter);
  EXPECT_EQ(screen.rfind("Usage: romwriter ", 0), 0u);
  // The semicolon keeps "man romwriter_tty" from passing as this program's manual.
  EXPECT_NE(screen.find("man romwriter;"), std::string::npos);
  // The medium codes count from 1 in line mode and from 0 on the full screen.
  EXPECT_NE(tty.find("-S<code>     read medium: 1 Binary"), std::string::npos);
  EXPECT_NE(screen.find("-S<code>     read medium: 0 Binary"), std::string::npos);
}

// The media lines are made from the registry: each program's own codes,
// the names in the words the usage has always had, broken where they were.
TEST(LongOptions, UsageListsTheMediaWithEachProgramsCodes) {
  // The screen's codes lie one below those of line mode: Rom is 7 there and 6 here, hex dump 10
  // and 9. The -I codes are a separate count, so Rom verify is 8 for -U but 1 for -I in line mode.
  const struct {
    Program program;
    const char* media;
  } cases[] = {
      {Program::romwriter_tty,
       "  -S<code>     read medium: 1 Binary, 2 S format, 3 Memory, 4 Intel hex,\n"
       "               5 Intel hex with segment records, 6 Intel hex 32, 7 Rom\n"
       "  -T<file>     read file name\n"
       "  -U<code>     write medium: 1-7 as for -S, 8 Rom verify, 9 Memory verify,\n"
       "               10 hex dump\n"
       "  -V<file>     write file name\n"
       "  -I<code>     verify medium: 1 Rom verify, 2 Memory verify\n"
       "  -A<hex>"},
      {Program::romwriter,
       "  -S<code>     read medium: 0 Binary, 1 S format, 2 Memory, 3 Intel hex,\n"
       "               4 Intel hex with segment records, 5 Intel hex 32, 6 Rom\n"
       "  -T<file>     read file name\n"
       "  -U<code>     write medium: 0-6 as for -S, 7 Rom verify, 8 Memory verify,\n"
       "               9 hex dump\n"
       "  -V<file>     write file name\n"
       "  -I<code>     verify medium: 0 Rom verify, 1 Memory verify\n"
       "  -A<hex>"},
  };
  for (const auto& c : cases) {
    // The search text runs without a gap from the end of the offset line to the start of -A, so a
    // medium added, dropped or wrapped elsewhere fails here. A new medium needs both blocks
    // changed.
    const std::string usage = usage_text(c.program);
    EXPECT_NE(usage.find(std::string("write or verify offset\n") + c.media), std::string::npos)
        << usage;
    // The format names are the same for both programs, unlike the codes, so one text serves both
    // cases.
    EXPECT_NE(
        usage.find("(-S, -U):\n                            bin, ihex, ihex-seg, ihex32, srec\n"
                   "      --align=MODE"),
        std::string::npos)
        << usage;
  }
}

TEST(LongOptions, VersionShowsTheProjectVersionAndTheCommitWhenKnown) {
  const std::string text = version_text(Program::romwriter_tty);
  const std::string first = "romwriter_tty (romwriter) " + std::string(project_version()) + "\n";
  // Comparing the prefix first shows a wrong version line apart from a wrong commit line.
  EXPECT_EQ(text.substr(0, first.size()), first);
  EXPECT_FALSE(project_version().empty());
  // Whether a commit is known depends on the build, so each build runs just one of these branches.
  if (build_commit().empty()) {
    EXPECT_EQ(text, first);
  } else {
    EXPECT_EQ(text, first + "Built from commit " + std::string(build_commit()) + ".\n");
  }
}

// Arguments are taken in order: --help before --frobnicate answers with 0, the reverse order is
// refused with 1. --dry-run does not decide, so the --frobnicate after it is still found. Names
// must match in full and in case: --vers, --HELP and --help=all are refused. --batch=yes is
// refused too and does not ask for batch mode, hence status 1 and not 2.
TEST(LongOptions, FirstDoubleDashArgumentDecides) {
  struct Case {
    std::vector<const char*> args;
    std::optional<int> status;
    const char* err;  // the unrecognized option named on standard error, or nullptr
  };
  const std::vector<Case> cases = {
      {{}, std::nullopt, nullptr},
      {{"-R27C256", "-MW", "-Q"}, std::nullopt, nullptr},
      {{"-H"}, std::nullopt, nullptr},
      {{"-"}, std::nullopt, nullptr},
      // A value that reads like a long option is a value.
      {{"-T--help", "-V--version"}, std::nullopt, nullptr},
      {{"-R27C256", "--version"}, 0, nullptr},
      {{"-Q", "--help", "--frobnicate"}, 0, nullptr},
      {{"--frobnicate"}, 1, "--frobnicate"},
      {{"--frobnicate", "--help"}, 1, "--frobnicate"},
      {{"--"}, 1, "--"},
      {{"--HELP"}, 1, "--HELP"},
      {{"--help=all"}, 1, "--help=all"},
      {{"--vers"}, 1, "--vers"},
      // In batch mode, wherever it is asked for, a usage error is status 2.
      {{"--frobnicate", "--batch"}, 2, "--frobnicate"},
      {{"--dry-run", "--frobnicate"}, 2, "--frobnicate"},
      {{"--batch=yes"}, 1, "--batch=yes"},
  };
  for (const auto& c : cases) {
    const Answer a = answer(Program::romwriter_tty, c.args);
    // Only the last argument labels a failure, so the rows ending in --frobnicate share one label.
    const std::string label = c.args.empty() ? "(none)" : c.args.back();
    EXPECT_EQ(a.status, c.status) << label;
    if (c.err == nullptr) {
      EXPECT_EQ(a.err, "") << label;
    } else {
      // A refusal writes to standard error alone, so output sent on to a file or pipe stays empty.
      EXPECT_EQ(a.out, "") << label;
      EXPECT_EQ(a.err, std::string("romwriter_tty: unrecognized option '") + c.err +
                           "'\nTry 'romwriter_tty --help' for more information.\n")
          << label;
    }
    // With no status the program still has its own run ahead, so nothing may have been written on
    // either stream; the null err of these rows covers the other one.
    if (!c.status) {
      EXPECT_EQ(a.out, "") << label;
    }
  }
}

// The table above runs romwriter_tty only; this shows that both lines of the refusal take their
// name from the program passed in.
TEST(LongOptions, RefusalNamesTheProgramThatRefuses) {
  const Answer a = answer(Program::romwriter, {"--frobnicate"});
  EXPECT_EQ(a.status, 1);
  EXPECT_EQ(a.err,
            "romwriter: unrecognized option '--frobnicate'\n"
            "Try 'romwriter --help' for more information.\n");
}

}  // namespace
}  // namespace rw

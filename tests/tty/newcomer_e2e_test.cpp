// What a new user meets first, run on the built romwriter_tty: the README's
// batch job, the window in plain figures, a quiet batch run and the device
// list's pattern.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tty_run.h"

namespace rw {
namespace {

using test::TtyResult;
using test::Workspace;

std::string result_of(const std::string& err) {
  const std::size_t p = err.rfind("Result: ");
  if (p == std::string::npos) return "";
  return err.substr(p, err.find('\n', p) - p);
}

// The words of the README's first line that starts a batch job, without
// the program name (a comment after "#" left out).
std::vector<std::string> readme_batch_job() {
  std::ifstream f(std::string(ROMW_SOURCE_DIR) + "/README.md");
  std::string line;
  while (std::getline(f, line)) {
    if (!line.starts_with("romwriter_tty --batch")) continue;
    std::istringstream words(line.substr(0, line.find('#')));
    std::vector<std::string> args;
    std::string w;
    words >> w;
    while (words >> w) args.push_back(w);
    return args;
  }
  return {};
}

TEST(Newcomer, TheReadmesBatchJobWritesTheBundledPatternWithStatus0) {
  const std::vector<std::string> args = readme_batch_job();
  ASSERT_FALSE(args.empty()) << "no line 'romwriter_tty --batch ...' in README.md";
  Workspace ws;
  const TtyResult r = test::run_tty(ws, args, "");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(result_of(r.err).ends_with(": OK")) << r.err;
  ASSERT_TRUE(ws.exists("SOCKET.BIN"));
  EXPECT_EQ(ws.read("SOCKET.BIN").size(), 0x8000u);
}

TEST(Newcomer, TheWindowShowsInPlainFiguresInTheResultLineAndTheDryRun) {
  struct Case {
    const char* count;
    const char* window;
  };
  // Hexadecimal as every number: 16384 is 16384h bytes, more than a 27C256.
  const Case cases[] = {{"--count=8000", "0-7fff (32768 bytes)"},
                        {"--count=32k", "0-7fff (32768 bytes)"},
                        {"--count=10", "0-f (16 bytes)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    Workspace ws;
    const TtyResult dry = test::run_tty(
        ws, {"--dry-run", "--device=27C256", "--write=pattern27256.hex", c.count}, "");
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_NE(dry.out.find(std::string("Window: source addresses ") + c.window + ", offset 0\n"),
              std::string::npos)
        << dry.out;
    const TtyResult run =
        test::run_tty(ws, {"--batch", "--device=27C256", "--write=pattern27256.hex", c.count}, "");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(result_of(run.err),
              std::string("Result: Write, file pattern27256.hex (ihex32), device "
                          "27C256, window ") +
                  c.window + ": OK");
  }
  // A window past the end of a plain Intel hex source (16384h bytes from 0,
  // beyond FFFFh) shows its size in the refusal's line.
  Workspace ws;
  const TtyResult past = test::run_tty(
      ws,
      {"--batch", "--device=27C256", "--write=pattern27256.hex", "--format=ihex", "--count=16384"},
      "");
  EXPECT_NE(past.status, 0);
  EXPECT_NE(result_of(past.err).find("window 0-16383 (91012 bytes)"), std::string::npos)
      << past.err;
}

TEST(Newcomer, QuietLeavesStandardOutputToData) {
  Workspace ws;
  const std::vector<std::string> write = {"--batch", "--device=27C256", "--write=pattern27256.hex"};
  const TtyResult loud = test::run_tty(ws, write, "");
  EXPECT_EQ(loud.status, 0) << loud.err;
  EXPECT_NE(loud.out.find("Write"), std::string::npos) << loud.out;

  std::vector<std::string> quiet = write;
  quiet.emplace_back("--quiet");
  const TtyResult q = test::run_tty(ws, quiet, "");
  EXPECT_EQ(q.status, loud.status) << q.err;
  EXPECT_EQ(q.out, "");
  EXPECT_EQ(result_of(q.err), result_of(loud.err));

  // The data stays: the dry run's lines and the hex dump.
  const TtyResult dry = test::run_tty(
      ws, {"--dry-run", "--quiet", "--device=27C256", "--write=pattern27256.hex"}, "");
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_TRUE(dry.out.starts_with("Dry run of Write: pattern27256.hex into 27C256")) << dry.out;
  const TtyResult dump = test::run_tty(
      ws, {"-R27C256", "-MR", "-U10", "-Vx", "-LA", "-X0", "-Y20", "-Z0", "--batch", "--quiet"},
      "");
  EXPECT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(dump.out.rfind("AD:", 0), 0u) << dump.out;
  EXPECT_NE(dump.out.find("AD:    10"), std::string::npos) << dump.out;
}

TEST(Newcomer, AListPatternIsTakenInBothFormsAndNoMatchIsStatus1) {
  Workspace ws;
  const TtyResult joined = test::run_tty(ws, {"--list-devices=27C256"}, "");
  const TtyResult spaced = test::run_tty(ws, {"--list-devices", "27C256"}, "");
  const TtyResult all = test::run_tty(ws, {"--list-devices"}, "");
  EXPECT_EQ(joined.status, 0) << joined.err;
  EXPECT_EQ(spaced.status, 0) << spaced.err;
  EXPECT_TRUE(joined.out.starts_with("27C256 ")) << joined.out;
  EXPECT_EQ(spaced.out, joined.out);
  EXPECT_GT(all.out.size(), joined.out.size());
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--list-devices", "27C25X"},
        std::vector<std::string>{"--list-devices=27C25X"},
        std::vector<std::string>{"--batch", "--list-devices", "27C25X"},
        std::vector<std::string>{"--list-devices", "27C25X", "--json"}}) {
    SCOPED_TRACE(args.back());
    const TtyResult none = test::run_tty(ws, args, "");
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "romwriter_tty: no device matches 27C25X\n");
  }
  const TtyResult json = test::run_tty(ws, {"--batch", "--json", "--write=pattern27256.hex"}, "");
  EXPECT_EQ(json.status, 2);
  EXPECT_NE(json.err.find("option '--json' goes with '--list-devices'"), std::string::npos)
      << json.err;
}

}  // namespace
}  // namespace rw

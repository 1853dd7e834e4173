// A request to stop (SIGINT) ends a copy that reads a pipe which never
// ends, within a bound of its own: the pipe carries only empty lines, or
// arrives slowly while the binary reader skips to the top address. The
// bound is generous (10 s) so that a sanitizer build on two cores keeps it;
// a reader that misses the stop runs on until the run is killed (30 s). A
// stop that cuts a waiting read short is no read error.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/fed_pipe.h"
#include "tty_run.h"

namespace rw {
namespace {

using test::TtyResult;
using test::Workspace;

struct Case {
  const char* what;
  const char* medium;  // the read medium's code: 4 Intel hex, 2 S-record, 1 binary
  const char* top;
  std::string chunk;
  int pause_ms;
};

TEST(StopOnPipes, SigintEndsACopyFromAPipeThatNeverEnds) {
  std::string empty_lines;
  for (int i = 0; i < 16384; ++i) empty_lines += "\r\n";
  // 64 KiB each 10 ms: the skip to 3FFFFFF0h would take minutes.
  const Case cases[] = {
      {"endless empty lines as Intel hex", "4", "-X0", empty_lines, 0},
      {"endless empty lines as S-records", "2", "-X0", empty_lines, 0},
      {"a slow pipe skipped to the top address", "1", "-X3FFFFFF0", std::string(1 << 16, '\0'), 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace ws;
    test::FedPipe pipe(ws.path("PIPE").string(), c.chunk, c.pause_ms);
    ASSERT_TRUE(pipe.ok());
    const auto start = std::chrono::steady_clock::now();
    const TtyResult r = test::run_tty(ws,
                                      {"-MC", std::string("-S") + c.medium, "-TPIPE", "-U1",
                                       "-VOUT.BIN", "-LA", c.top, "-Y", "-Z0", "-C", "-Q"},
                                      "", {}, {{SIGINT, 300, "Copy command"}});
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took, std::chrono::seconds(10)) << r.out << r.err;
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.err.find("Interrupted\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("File read error"), std::string::npos) << r.out;
  }
}

}  // namespace
}  // namespace rw

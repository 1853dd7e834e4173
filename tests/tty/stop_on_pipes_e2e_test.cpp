// A request to stop (SIGINT) ends a copy that reads a pipe which never
// ends, within a bound of its own: the pipe carries only empty lines, or
// arrives slowly while the binary reader skips to the top address. The
// bound is generous (10 s) so that a sanitizer build on two cores keeps it;
// a reader that misses the stop runs on until the run is killed (30 s). A
// stop that cuts a waiting read short is no read error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tty_run.h"

namespace rw {
namespace {

using test::TtyResult;
using test::Workspace;

// A named pipe in the workspace that a thread fills with `chunk` every
// `pause_ms` milliseconds (0: as fast as it is read) until destroyed. The
// thread holds both ends open without blocking: it never waits for the
// program, nor does the program ever see the end of the pipe.
class FedPipe {
 public:
  FedPipe(const Workspace& ws, const std::string& name, std::string chunk, int pause_ms)
      : chunk_(std::move(chunk)), pause_ms_(pause_ms) {
    const std::string path = ws.path(name).string();
    if (::mkfifo(path.c_str(), 0600) != 0) return;
    fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
    if (fd_ < 0) return;
    // A pipe that holds much more than the program reads at once: fed fast,
    // it never makes the program wait (a stop then cannot come during a
    // read, which it would cut short).
    ::fcntl(fd_, F_SETPIPE_SZ, 1 << 20);
    feeder_ = std::thread([this] { feed(); });
  }
  FedPipe(const FedPipe&) = delete;
  FedPipe& operator=(const FedPipe&) = delete;
  ~FedPipe() {
    done_ = true;
    if (feeder_.joinable()) feeder_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }

 private:
  void feed() {
    while (!done_) {
      const ssize_t n = ::write(fd_, chunk_.data(), chunk_.size());
      if (n < 0 && errno != EAGAIN && errno != EINTR) return;
      if (n < 0 || pause_ms_ > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(n < 0 ? 1 : pause_ms_));
      }
    }
  }

  std::string chunk_;
  int pause_ms_;
  int fd_ = -1;
  std::atomic<bool> done_{false};
  std::thread feeder_;
};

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
    FedPipe pipe(ws, "PIPE", c.chunk, c.pause_ms);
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

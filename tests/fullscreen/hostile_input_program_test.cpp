// romwriter, the built binary run headless, under hostile input: a read
// file without a record mark that never ends (a signal stops the run at
// once), records that reach past FFFFFFFFh or have a corrupted type, and a
// key script of tens of megabytes (memory stays flat).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "program_fixture.h"

namespace rw {
namespace {

using test::ScreenWorkspace;

struct Ended {
  std::string out;    // the screen dumps at every wait
  int status = -1;    // -1: it did not exit by itself within 20 s
  long peak_kib = 0;  // its peak resident memory
};

// Runs romwriter in ws with the key script in file `keys`; sends `signal`
// (if any) 300 ms after the start.
Ended run_romwriter(const ScreenWorkspace& ws, const std::vector<std::string>& args,
                    const std::string& keys, int signal = 0) {
  const std::string binary = std::string(ROMW_BINARY_DIR) + "/fullscreen/romwriter";
  const auto out_path = ws.dir / ".stdout";
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(ws.dir.c_str()) != 0) _exit(126);
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    setenv("ROMW_KEYS", keys.c_str(), 1);
    setenv("ROMW_DUMP", "every", 1);
    setenv("ROMW_SIM", "image=SOCKET.BIN", 1);
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  if (signal != 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(pid, signal);
  }
  Ended r;
  int status = 0;
  rusage usage{};
  bool exited = false;
  for (int polls = 0; polls < 2000 && !exited; ++polls) {
    exited = wait4(pid, &status, WNOHANG, &usage) == pid;
    if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!exited) {
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &usage);
  }
  r.status = exited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.peak_kib = usage.ru_maxrss;
  r.out = ws.read(".stdout");
  return r;
}

TEST(HostileInputProgram, AnEndlessTextInputWithoutRecordsStopsAtASignal) {
  struct Case {
    const char* medium;  // 3 Intel hex, 1 S-record (romwriter's codes)
    int signal;
  };
  for (const Case& c : {Case{"3", SIGINT}, Case{"3", SIGTERM}, Case{"1", SIGHUP}}) {
    SCOPED_TRACE(std::string("medium ") + c.medium + ", signal " + std::to_string(c.signal));
    ScreenWorkspace ws;
    ws.write(".keys", "{enter}{enter}");
    const Ended r = run_romwriter(ws,
                                  {"-MC", std::string("-S") + c.medium, "-T/dev/zero", "-U0",
                                   "-VOUT.BIN", "-LA", "-X0", "-Y", "-Z0", "-Q"},
                                  ".keys", c.signal);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Interrupted"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("File read error"), std::string::npos) << r.out;
    EXPECT_EQ(ws.read("OUT.BIN"), "");
  }
}

TEST(HostileInputProgram, RecordsPastTheAddressSpaceOrOfAnUndefinedTypeAreNotTaken) {
  struct Case {
    const char* what;
    const char* medium;
    std::string text;
    std::string shown;  // in the message window
  };
  const Case cases[] = {
      {"an S3 record of 32 bytes at FFFFFFF0h", "1",
       "S3090000000041424344EC\r\n"
       "S325FFFFFFF0404142434445464748494A4B4C4D4E4F505152535455565758595A5B5C5D5E5FFD\r\n"
       "S70500000000FA\r\n",
       "address space"},
      {"an Intel hex record of type 10", "3",
       ":0400000041424344F2\r\n:0400041045464748CE\r\n:04000800494A4B4CCA\r\n"
       ":00000001FF\r\n",
       "Intel hex read error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenWorkspace ws;
    ws.write("IN.TXT", c.text);
    ws.write(".keys", "{enter}{enter}");
    const Ended r = run_romwriter(ws,
                                  {"-MC", std::string("-S") + c.medium, "-TIN.TXT", "-U0",
                                   "-VOUT.BIN", "-LA", "-X0", "-Y", "-Z0", "-Q"},
                                  ".keys");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find(c.shown), std::string::npos) << r.out;
    // The run lost data: the write file is not put in place, what was
    // written is kept beside it.
    EXPECT_FALSE(std::filesystem::exists(ws.dir / "OUT.BIN"));
    EXPECT_EQ(ws.read("OUT.BIN.partial"),
              c.medium[0] == '1' ? std::string("ABCD") : std::string("ABCD\xFF\xFF\xFF\xFFIJKL"));
  }
}

// A key script of 64 MiB: the program quits at its first key; the script is
// read as a stream, not held whole.
TEST(HostileInputProgram, AHugeKeyScriptKeepsTheMemoryFlat) {
  ScreenWorkspace ws;
  {
    std::ofstream f(ws.dir / "big.keys", std::ios::binary);
    f << "{ctrl-c}";
    const std::string line = std::string(1000, 'x') + "{down}\n";
    for (std::size_t n = 0; n < (std::size_t{64} << 20); n += line.size()) f << line;
  }
  const Ended r = run_romwriter(ws, {}, "big.keys");
  EXPECT_EQ(r.status, 0) << r.out;
#if defined(__SANITIZE_ADDRESS__)
  // The address sanitizer keeps freed pieces in quarantine: no flat memory to see.
  GTEST_SKIP() << "memory is not measured under the address sanitizer";
#endif
  EXPECT_LT(r.peak_kib, 32 * 1024) << "a script of 64 MiB held in memory";
}

}  // namespace
}  // namespace rw

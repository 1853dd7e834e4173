// The program under the limits of its process (prlimit): a file size limit
// below the size of the write file, an address space too small for an
// operation's buffers. Each run must end by its own reporting (a message, a
// Result line, a failure status), never killed by a signal or aborted, and
// leave no temporary file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fault_fixture.h"
#include "program_run.h"

namespace rw {
namespace {

namespace fs = std::filesystem;
using test::kTty;
using test::ProgramRun;
using test::Workspace;

bool contains(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

ProgramRun limited(const fs::path& dir, const std::string& limit,
                   const std::vector<std::string>& args) {
  std::vector<std::string> all = {limit, kTty};
  all.insert(all.end(), args.begin(), args.end());
  return test::run_program("/usr/bin/prlimit", dir, all, "", {});
}

std::vector<std::string> temporary_files(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() == ".tmp") found.push_back(e.path().filename().string());
  }
  return found;
}

struct SizeCase {
  const char* what;
  std::vector<std::string> args;
  const char* result;
};

TEST(ProcessLimitsE2e, AFileSizeLimitTakesTheWriteErrorPath) {
  const std::vector<SizeCase> cases = {
      {"a Read of a 32 KiB part",
       {"--batch", "-R27C256", "-MR", "-U1", "-VOUT.BIN", "-LA", "-X0", "-Y", "-Z0"},
       "Result: Read, file OUT.BIN (bin), device 27C256, window 0-7fff (32768 bytes): FAILED: the "
       "read stopped: the write file could not be written (File too large)\n"},
      {"a Copy of a 32 KiB file",
       {"--batch", "-MC", "-S1", "-TIN.BIN", "-U1", "-VOUT.BIN", "-LA", "-X0", "-Y", "-Z0"},
       "Result: Copy, file IN.BIN (bin), file OUT.BIN (bin), window everything from 0: FAILED: the "
       "copy stopped: the write file could not be written (File too large)\n"},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace ws;
    ws.write("IN.BIN", test::image_bytes(0x8000, 3));
    ws.write("OUT.BIN", "the old contents");
    const ProgramRun r = limited(ws.dir, "--fsize=8192", c.args);
    EXPECT_EQ(r.status, 1) << r.err;  // batch: the operation failed
    EXPECT_TRUE(contains(r.out, "File write error")) << r.out;
    EXPECT_TRUE(contains(r.err, "OUT.BIN: File too large\n")) << r.err;
    EXPECT_TRUE(contains(r.err, c.result)) << r.err;
    EXPECT_EQ(ws.read("OUT.BIN"), "the old contents");
    EXPECT_EQ(fs::file_size(ws.path("OUT.BIN.partial")), 8192u);
    EXPECT_TRUE(temporary_files(ws.dir).empty());
  }
}

// The Read of a 512 KiB part under address space limits around what the
// program needs to start: at each, either the program cannot start at all
// (the loader's status 127), or the Read works, or it fails with "Memory
// allocation error"; never an abort, never a temporary file left.
TEST(ProcessLimitsE2e, MemoryRefusedInAnOperationIsReportedAndLeavesNoTemporaryFile) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer cannot start in such a limit";
#endif
  const std::vector<std::string> read = {"--batch", "-R27C040", "-MR", "-U1", "-VOUT.BIN",
                                         "-LA",     "-X0",      "-Y",  "-Z0"};
  int refused = 0;
  for (const char* limit : {"--as=7000000", "--as=8000000", "--as=9000000", "--as=12000000"}) {
    SCOPED_TRACE(limit);
    Workspace ws;
    ws.write("OUT.BIN", "the old contents");
    const ProgramRun r = limited(ws.dir, limit, read);
    if (r.status == 127) continue;  // too little to load the program
    EXPECT_TRUE(temporary_files(ws.dir).empty());
    if (r.status == 0) {
      EXPECT_EQ(fs::file_size(ws.path("OUT.BIN")), 0x80000u);
      continue;
    }
    ++refused;
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_TRUE(contains(r.out, "Memory allocation error \n")) << r.out;
    EXPECT_TRUE(
        contains(r.err,
                 "Result: Read, file OUT.BIN (bin), device 27C040, window 0-7ffff (524288 bytes): "
                 "FAILED: Memory "
                 "allocation error\n"))
        << r.err;
    EXPECT_EQ(ws.read("OUT.BIN"), "the old contents");
    EXPECT_FALSE(ws.exists("OUT.BIN.partial"));
  }
  EXPECT_GT(refused, 0) << "no limit made the Read run out of memory";
}

}  // namespace
}  // namespace rw

// Two ways a run could seem to go well when it did not, through the built
// programs: a standard output that cannot be written (/dev/full), and a
// medium code of more than one character, which must be read whole and,
// when it names no medium, refused before any file is opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "robustness/program_run.h"
#include "support/record_text.h"
#include "tty_run.h"

namespace rw {
namespace {

using test::has;
using test::kScreen;
using test::kTty;
using test::ProgramRun;
using test::Workspace;

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

std::vector<std::string> with_batch(std::vector<std::string> args, bool batch) {
  if (batch) args.insert(args.begin(), "--batch");
  return args;
}

// The simulated part: a blank 27C256 that keeps no image.
const std::vector<std::string> kEnv = {"ROMW_SIM=image="};

const std::string kReadDump =
    "AD:     0  ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff \n"
    "AD:    10  ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff \n";

// ---- standard output on /dev/full ----

struct Statuses {
  int plain;  // without --batch
  int batch;  // with --batch
};

struct OutputRow {
  const char* name;
  std::vector<std::string> args;
  Statuses written;  // standard output in a file
  Statuses full;     // standard output on /dev/full
  // Standard output in a file, without --batch: exactly this, or (exact
  // false) holding it.
  std::string out;
  bool exact;
};

const std::vector<OutputRow> kOutputRows = {
    {"list-devices",
     {"--list-devices=27C256"},
     {0, 0},
     {1, 1},
     "27C256               27256         32768 bytes  8-bit Vcc 6.25V   Vpp 12.75V  pulse 100us "
     " UV-EPROM or OTP; erased: UV light (an OTP part cannot be erased)\n",
     true},
    {"list-devices --json",
     {"--list-devices=27C256", "--json"},
     {0, 0},
     {1, 1},
     "[\n  {\"name\":\"27C256\",\"category\":\"27256\",\"size\":32768,\"bus_width\":8,"
     "\"vcc\":\"6.25V\",\"vpp\":\"12.75V\",\"pulse_width\":\"100us\",\"method\":\"UV-EPROM or "
     "OTP\",\"erase\":\"UV light (an OTP part cannot be erased)\"}\n]\n",
     true},
    // --dry-run is batch mode with or without --batch.
    {"dry-run",
     {"--dry-run", "--device=27C256", "--write", "pattern27256.hex"},
     {0, 0},
     {1, 1},
     "Bytes: 32768 to part addresses 0-7fff\n",
     false},
    {"hex dump of a Read",
     {"-R27C256", "-MR", "-U10", "-VX", "-LA", "-X0", "-Y20", "-Z0", "-C", "-Q"},
     {5, 0},
     {0, 1},
     kReadDump,
     false},
    // No operation at all: the mode list is all the run gives.
    {"mode list", {"-MH", "-Q"}, {3, 0}, {0, 1}, "Exec mode  W : Write rom \n", false},
};

TEST(StandardOutput, AFailedWriteFailsTheRunAndSaysWhyOnce) {
  for (const OutputRow& row : kOutputRows) {
    for (const bool batch : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (batch ? " --batch" : ""));
      Workspace ws;
      const auto args = with_batch(row.args, batch);
      const ProgramRun written = test::run_program(kTty, ws.dir, args, "", kEnv);
      EXPECT_EQ(written.status, batch ? row.written.batch : row.written.plain) << written.err;
      EXPECT_FALSE(has(written.err, "standard output")) << written.err;
      if (!batch) {
        if (row.exact) {
          EXPECT_EQ(written.out, row.out);
        } else {
          EXPECT_TRUE(has(written.out, row.out)) << written.out;
        }
      }
      const ProgramRun full = test::run_program_to(kTty, ws.dir, args, "", kEnv, "/dev/full");
      EXPECT_EQ(full.status, batch ? row.full.batch : row.full.plain) << full.err;
      EXPECT_EQ(count(full.err, "romwriter_tty: standard output: No space left on device\n"), 1u)
          << full.err;
    }
  }
}

// romwriter: its list fails as romwriter_tty's does; its status does not
// tell the outcome of an operation, but a hex dump it could not print is
// named on standard error all the same.
TEST(StandardOutput, RomwriterSaysWhyOnceAndItsListFails) {
  if (!test::have_romwriter()) GTEST_SKIP() << "romwriter is not built";
  struct Row {
    const char* name;
    std::vector<std::string> args;
    const char* keys;
    int written;
    int full;
  };
  const std::vector<Row> rows = {
      {"list-devices", {"--list-devices=27C256"}, "", 0, 1},
      {"list-devices --json", {"--list-devices=27C256", "--json"}, "", 0, 1},
      {"hex dump of a Read",
       {"-R27C256", "-MR", "-U9", "-VX", "-LA", "-X0", "-Y20", "-Z0", "-Q"},
       "{enter}{enter}",
       0,
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Workspace ws;
    const ProgramRun written = test::run_program(kScreen, ws.dir, row.args, row.keys, kEnv);
    EXPECT_EQ(written.status, row.written) << written.err;
    EXPECT_FALSE(has(written.err, "standard output")) << written.err;
    const ProgramRun full =
        test::run_program_to(kScreen, ws.dir, row.args, row.keys, kEnv, "/dev/full");
    EXPECT_EQ(full.status, row.full) << full.err;
    EXPECT_EQ(count(full.err, "romwriter: standard output: No space left on device\n"), 1u)
        << full.err;
  }
}

// ---- medium codes of more than one character ----

struct CodeRow {
  const char* name;
  const std::string* program;
  std::vector<std::string> args;
  Statuses status;  // romwriter has no --batch: plain only
  const char* out;  // a fragment of standard output (romwriter: the screens)
  // A file the run makes, or one it must not make (nullptr: none).
  const char* made;
  const char* not_made;
};

// A file name in a directory that does not exist: had the job opened its
// file before binding the medium, "... file open error" would come first.
const std::vector<CodeRow> kCodeRows = {
    {"-U10 is the hex dump",
     &kTty,
     {"-R27C256", "-MR", "-U10", "-VOUT.BIN", "-LA", "-X0", "-Y20", "-Z0", "-C", "-Q"},
     {5, 0},
     "AD:    10  ff ff",
     nullptr,
     "OUT.BIN"},
    {"-U010 is the hex dump too",
     &kTty,
     {"-R27C256", "-MR", "-U010", "-VOUT.BIN", "-LA", "-X0", "-Y20", "-Z0", "-C", "-Q"},
     {5, 0},
     "AD:    10  ff ff",
     nullptr,
     "OUT.BIN"},
    {"-U1 is Binary",
     &kTty,
     {"-R27C256", "-MR", "-U1", "-VOUT.BIN", "-LA", "-X0", "-Y20", "-Z0", "-C", "-Q"},
     {5, 0},
     "Read command \n",
     "OUT.BIN",
     nullptr},
    {"-U11 is no medium",
     &kTty,
     {"-R27C256", "-MR", "-U11", "-VNODIR/OUT.BIN", "-LA", "-X0", "-Y20", "-Z0", "-C", "-Q"},
     {3, 2},
     "Write file format input error \n",
     nullptr,
     nullptr},
    {"-U99 is no medium",
     &kTty,
     {"-R27C256", "-MR", "-U99", "-VOUT.BIN", "-LA", "-X0", "-Y20", "-Z0", "-C", "-Q"},
     {3, 2},
     "Write file format input error \n",
     nullptr,
     "OUT.BIN"},
    {"-U1X is no medium",
     &kTty,
     {"-R27C256", "-MR", "-U1X", "-VOUT.BIN", "-LA", "-X0", "-Y20", "-Z0", "-C", "-Q"},
     {3, 2},
     "Write file format input error \n",
     nullptr,
     "OUT.BIN"},
    {"-U100000 is no medium",
     &kTty,
     {"-R27C256", "-MR", "-U100000", "-VOUT.BIN", "-LA", "-X0", "-Y20", "-Z0", "-C", "-Q"},
     {3, 2},
     "Write file format input error \n",
     nullptr,
     "OUT.BIN"},
    {"an empty -U is no medium",
     &kTty,
     {"-R27C256", "-MR", "-U", "-VOUT.BIN", "-LA", "-X0", "-Y20", "-Z0", "-C", "-Q"},
     {3, 2},
     "Write file format input error \n",
     nullptr,
     "OUT.BIN"},
    {"-UX stays the letter's code",
     &kTty,
     {"-R27C256", "-MR", "-UX", "-VOUT.BIN", "-LA", "-X0", "-Y20", "-Z0", "-C", "-Q"},
     {3, 2},
     "Write file format input error \n",
     nullptr,
     "OUT.BIN"},
    {"a Copy refuses -U22 before it opens its files",
     &kTty,
     {"-MC", "-S4", "-Tpattern27256.hex", "-U22", "-VOUT.BIN", "-LA", "-X0", "-Y", "-Z0", "-C",
      "-Q"},
     {3, 2},
     "Write file format input error \n",
     nullptr,
     "OUT.BIN"},
    {"-S14 is no read medium",
     &kTty,
     {"-R27C256", "-MW", "-S14", "-TNODIR/X.HEX", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
     {3, 2},
     "Read file format input error \n",
     nullptr,
     nullptr},
    {"-I10 is no verify medium",
     &kTty,
     {"-R27C256", "-MV", "-S4", "-Tpattern27256.hex", "-I10", "-LA", "-X0", "-Y", "-Z0", "-C",
      "-Q"},
     {3, 2},
     "This verify type is not exist \n \n",
     nullptr,
     nullptr},
    {"-I2X is no verify medium",
     &kTty,
     {"-R27C256", "-MV", "-S4", "-Tpattern27256.hex", "-I2X", "-LA", "-X0", "-Y", "-Z0", "-C",
      "-Q"},
     {3, 2},
     "This verify type is not exist \n \n",
     nullptr,
     nullptr},
    // romwriter counts from 0: its hex dump is 9, and 10 is no medium.
    {"romwriter: -U9 is the hex dump",
     &kScreen,
     {"-R27C256", "-MR", "-U9", "-VOUT.BIN", "-LA", "-X0", "-Y20", "-Z0", "-Q"},
     {0, -1},
     "AD:    10  ff ff",
     nullptr,
     "OUT.BIN"},
    {"romwriter: -U10 is no medium",
     &kScreen,
     {"-R27C256", "-MR", "-U10", "-VOUT.BIN", "-LA", "-X0", "-Y20", "-Z0", "-Q"},
     {0, -1},
     "Write file format input error",
     nullptr,
     "OUT.BIN"},
    {"romwriter: -S10 is no read medium",
     &kScreen,
     {"-R27C256", "-MW", "-S10", "-TNODIR/X.HEX", "-LA", "-X0", "-Y", "-Z0", "-Q"},
     {0, -1},
     "Read file format input error",
     nullptr,
     nullptr},
    {"romwriter: -I10 is no verify medium",
     &kScreen,
     {"-R27C256", "-MV", "-S3", "-Tpattern27256.hex", "-I10", "-LA", "-X0", "-Y", "-Z0", "-Q"},
     {0, -1},
     "This verify type is not exist",
     nullptr,
     nullptr},
};

TEST(MediumCodes, AreReadWholeAndRefusedBeforeAFileOpens) {
  for (const CodeRow& row : kCodeRows) {
    const bool screen = row.program == &kScreen;
    if (screen && !test::have_romwriter()) continue;
    for (const bool batch : {false, true}) {
      if (screen && batch) continue;
      SCOPED_TRACE(std::string(row.name) + (batch ? " --batch" : ""));
      Workspace ws;
      std::vector<std::string> env = kEnv;
      // romwriter: every screen (the message window of the operation), and
      // RETURN at each wait.
      if (screen) env.emplace_back("ROMW_DUMP=every");
      const ProgramRun r = test::run_program(*row.program, ws.dir, with_batch(row.args, batch),
                                             screen ? "{enter}{enter}{enter}" : "", env);
      EXPECT_EQ(r.status, batch ? row.status.batch : row.status.plain) << r.err;
      // In batch mode the messages go to standard output as well.
      EXPECT_TRUE(has(r.out, row.out)) << r.out;
      EXPECT_FALSE(has(r.out, "file open error")) << r.out;
      if (row.made != nullptr) {
        EXPECT_TRUE(ws.exists(row.made));
      }
      if (row.not_made != nullptr) {
        EXPECT_FALSE(ws.exists(row.not_made));
      }
      EXPECT_FALSE(ws.exists("OUT.BIN.partial"));
    }
  }
}

}  // namespace
}  // namespace rw

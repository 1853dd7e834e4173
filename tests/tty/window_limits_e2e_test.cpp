// The window and the sink's limits end to end: the built romwriter_tty on
// the simulated board, each job with and without --batch.
// - Data a negative offset puts below sink address 0: a Read or a Copy
//   leaves it out as asked, with a note (status 5, batch 0); a Write or a
//   Verify still fails, since the part would not hold, or was not compared
//   with, the whole image.
// - FFh beyond the end of the part (what a blank part holds there) does not
//   stop a Write or a Verify; one other byte beyond it does, and beyond a
//   file's limit FFh is data like any other.
// - A count that runs past the end of the source: in batch mode given by
//   --top/--count a usage error naming the end (status 2); given by -X/-Y it
//   is cut there, with a note.
// Every case compares the file the run leaves byte for byte, the status, the
// detail on standard error and standard output, which carries the system's
// texts alone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/record_text.h"
#include "tty_run.h"

namespace rw {
namespace {

using test::has;
using test::pattern;
using test::TtyResult;
using test::without_times;
using test::Workspace;

// How many lines of text begin with what.
std::size_t lines_with(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
    if (p == 0 || text[p - 1] == '\n') ++n;
  return n;
}

// One run of a job: its arguments and what it must leave.
struct JobRun {
  std::vector<std::string> args;
  int status;
  std::string out;                   // standard output, the times taken out
  std::vector<std::string> err;      // lines of standard error, each there once
  std::vector<std::string> err_not;  // never on standard error
  const char* file;                  // the file the run leaves, byte for byte (null: not looked at)
  std::string bytes;
};

struct Case {
  const char* what;
  std::function<void(const Workspace&)> setup;
  std::vector<JobRun> runs;  // each in a fresh workspace
};

const std::string kPart512 = pattern(0x10000, 5);  // a 27C512 in the socket
const std::string kPart256 = pattern(0x8000, 6);   // a 27C256 in the socket
const std::string kBlank256(0x8000, '\xFF');
const std::string kLow = pattern(0x8000, 9);
// 64 KiB whose upper half is FFh, and the same with one byte 00h at 8100h.
const std::string kFfAbove = kLow + std::string(0x8000, '\xFF');
const std::string kOneAbove = [] {
  std::string s = kFfAbove;
  s[0x8100] = '\0';
  return s;
}();

const std::string kReadOut = "Read command \n<time>";
const std::string kCopyOut = "Copy command \n<time>";
const std::string kWriteOut = "Write command \n<time>All address verify \n<time>";
// "Write stopped" goes to standard error with the other lines of our own.
const std::string kWriteRefused = "Write command \n";
const std::string kVerifyOk = "Verify command \n<time>Verify ok \n";
const std::string kVerifyFailed = "Verify command \n<time>";
const std::string kExit = "Read command \nExit error input \n";

std::vector<std::string> letters(const std::string& device, const std::string& mode,
                                 std::vector<std::string> more) {
  std::vector<std::string> a = {"-R" + device, "-M" + mode};
  a.insert(a.end(), more.begin(), more.end());
  a.insert(a.end(), {"-C", "-Q"});
  return a;
}

std::vector<std::string> batch(std::vector<std::string> a) {
  a.insert(a.begin(), "--batch");
  return a;
}

// Row 1: below sink address 0.
const std::string kBelowNote512 =
    "Left out as the write offset -8000 asks: 32768 bytes below the first address 0 of the sink, "
    "the first from source address 0\n";
const std::string kBelowLost512 =
    "Data dropped: 32768 bytes below the first address 0 of the sink (write offset -8000), the "
    "first from source address 0\n";

// Row 2: beyond the part.
const std::string kFfNote =
    "Left out: 32768 bytes FFh beyond the last address 7fff of the part, the first from source "
    "address 8000; a blank part holds FFh there\n";
const std::string kBeyondLost =
    "Data dropped: 32768 bytes beyond the last address 7fff of the sink, the first from source "
    "address 8000\n";

// Row 3: a window past the end.
const std::string kRefused =
    "--count 2000 from --top 7000 runs past the end of the part: the part ends at 7fff\n";
const std::string kCutNote =
    "The window runs past the end of the part (7fff): cut to 7000-7fff, 4096 bytes of the 8192 "
    "asked\n";

std::vector<Case> cases() {
  const auto socket512 = [](const Workspace& ws) { ws.write("SOCKET.BIN", kPart512); };
  const auto socket256 = [](const Workspace& ws) { ws.write("SOCKET.BIN", kPart256); };
  const std::vector<std::string> read_window = {"--device", "27C256", "--read", "W.BIN"};
  return {
      {"Read of a 27C512 with -Z-8000: the upper half into the file, a note, status 5",
       socket512,
       {{letters("27C512", "R", {"-U1", "-VOUT.BIN", "-LA", "-X0", "-Y", "-Z-8000"}),
         5,
         kReadOut,
         {kBelowNote512,
          "Result: Read, file OUT.BIN (bin), device 27C512, window 0-ffff (65536 bytes): OK\n"},
         {"Data dropped", "FAILED"},
         "OUT.BIN",
         kPart512.substr(0x8000)},
        {batch({"--device", "27C512", "--read", "OUT.BIN", "--offset", "-8000"}),
         0,
         kReadOut,
         {kBelowNote512,
          "Result: Read, file OUT.BIN (bin), device 27C512, window 0-ffff (65536 bytes): OK\n"},
         {"Data dropped", "FAILED"},
         "OUT.BIN",
         kPart512.substr(0x8000)}}},
      {"Copy with -Z-8000: the same note and status",
       [](const Workspace& ws) { ws.write("IN.BIN", kPart512); },
       {{{"-MC", "-S1", "-TIN.BIN", "-U1", "-VOUT.BIN", "-LA", "-X0", "-Y", "-Z-8000", "-C", "-Q"},
         5,
         kCopyOut,
         {kBelowNote512},
         {"Data dropped", "FAILED"},
         "OUT.BIN",
         kPart512.substr(0x8000)},
        {batch({"--copy", "IN.BIN", "OUT.BIN", "--offset", "-8000"}),
         0,
         kCopyOut,
         {kBelowNote512},
         {"Data dropped", "FAILED"},
         "OUT.BIN",
         kPart512.substr(0x8000)}}},
      {"Write with -Z-8000 still fails: the part would not hold the whole image",
       [](const Workspace& ws) {
         ws.write("IMG.BIN", kPart512);
         ws.write("SOCKET.BIN", std::string(0x10000, '\xFF'));
       },
       {{letters("27C512", "W", {"-S1", "-TIMG.BIN", "-LA", "-X0", "-Y", "-Z-8000"}),
         0,
         kWriteRefused,
         {kBelowLost512, "Nothing was programmed\n"},
         {"Left out"},
         "SOCKET.BIN",
         std::string(0x10000, '\xFF')},
        {batch({"--device", "27C512", "--write", "IMG.BIN", "--offset", "-8000"}),
         1,
         kWriteRefused,
         {kBelowLost512, "Nothing was programmed\n"},
         {"Left out"},
         "SOCKET.BIN",
         std::string(0x10000, '\xFF')}}},
      {"Verify with -Z-8000 still fails though the upper half matches the part",
       [](const Workspace& ws) {
         ws.write("IMG.BIN", kPart512);
         ws.write("SOCKET.BIN", kPart512.substr(0x8000) + kPart512.substr(0x8000));
       },
       {{letters("27C512", "V", {"-I1", "-S1", "-TIMG.BIN", "-LA", "-X0", "-Y", "-Z-8000"}),
         0,
         kVerifyFailed,
         {kBelowLost512},
         {"Left out"},
         nullptr,
         ""},
        {batch({"--device", "27C512", "--verify", "IMG.BIN", "--offset", "-8000"}),
         1,
         kVerifyFailed,
         {kBelowLost512},
         {"Left out"},
         nullptr,
         ""}}},
      {"Write of 64 KiB whose upper half is FFh into a 27C256: programmed, one note",
       [](const Workspace& ws) {
         ws.write("IMG.BIN", kFfAbove);
         ws.write("SOCKET.BIN", kBlank256);
       },
       {{letters("27C256", "W", {"-S1", "-TIMG.BIN", "-LA", "-X0", "-Y", "-Z0"}),
         5,
         kWriteOut,
         {kFfNote,
          "Result: Write, file IMG.BIN (bin), device 27C256, window everything from 0: OK\n"},
         {"Data dropped", "Nothing was programmed"},
         "SOCKET.BIN",
         kLow},
        {batch({"--device", "27C256", "--write", "IMG.BIN"}),
         0,
         kWriteOut,
         {kFfNote,
          "Result: Write, file IMG.BIN (bin), device 27C256, window everything from 0: OK\n"},
         {"Data dropped", "Nothing was programmed"},
         "SOCKET.BIN",
         kLow}}},
      {"One byte other than FFh beyond the part: the Write is refused, all of them counted",
       [](const Workspace& ws) {
         ws.write("IMG.BIN", kOneAbove);
         ws.write("SOCKET.BIN", kBlank256);
       },
       {{letters("27C256", "W", {"-S1", "-TIMG.BIN", "-LA", "-X0", "-Y", "-Z0"}),
         0,
         kWriteRefused,
         {kBeyondLost, "Nothing was programmed\n"},
         {"Left out"},
         "SOCKET.BIN",
         kBlank256},
        {batch({"--device", "27C256", "--write", "IMG.BIN"}),
         1,
         kWriteRefused,
         {kBeyondLost, "Nothing was programmed\n"},
         {"Left out"},
         "SOCKET.BIN",
         kBlank256}}},
      {"Verify of the 64 KiB image against the part that holds its lower half: ok, a note",
       [](const Workspace& ws) {
         ws.write("IMG.BIN", kFfAbove);
         ws.write("SOCKET.BIN", kLow);
       },
       {{letters("27C256", "V", {"-I1", "-S1", "-TIMG.BIN", "-LA", "-X0", "-Y", "-Z0"}),
         5,
         kVerifyOk,
         {kFfNote},
         {"Data dropped"},
         "SOCKET.BIN",
         kLow},
        {batch({"--device", "27C256", "--verify", "IMG.BIN"}),
         0,
         kVerifyOk,
         {kFfNote},
         {"Data dropped"},
         "SOCKET.BIN",
         kLow}}},
      {"Verify with one other byte beyond the part fails",
       [](const Workspace& ws) {
         ws.write("IMG.BIN", kOneAbove);
         ws.write("SOCKET.BIN", kLow);
       },
       {{letters("27C256", "V", {"-I1", "-S1", "-TIMG.BIN", "-LA", "-X0", "-Y", "-Z0"}),
         0,
         kVerifyFailed,
         {kBeyondLost},
         {"Left out", "Verify ok"},
         nullptr,
         ""},
        {batch({"--device", "27C256", "--verify", "IMG.BIN"}),
         1,
         kVerifyFailed,
         {kBeyondLost},
         {"Left out", "Verify ok"},
         nullptr,
         ""}}},
      {"FFh beyond a file's limit is data like any other: a Copy into Intel hex fails",
       [](const Workspace& ws) { ws.write("IN.BIN", kLow + kLow + std::string(0x10000, '\xFF')); },
       {{{"-MC", "-S1", "-TIN.BIN", "-U4", "-VOUT.HEX", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
         0,
         kCopyOut,
         {"Data dropped: 65536 bytes beyond the last address ffff of the sink, the first from "
          "source address 10000\n"},
         {"Left out"},
         nullptr,
         ""},
        // --format ihex keeps the plain variant (a bare .hex would take type 04 records).
        {batch({"--copy", "IN.BIN", "OUT.HEX", "--format", "ihex"}),
         1,
         kCopyOut,
         {"Data dropped: 65536 bytes beyond the last address ffff of the sink, the first from "
          "source address 10000\n"},
         {"Left out"},
         nullptr,
         ""}}},
      {"A batch Read with --top 7000 --count 2000 is refused; -X7000 -Y2000 are cut, with a note",
       socket256,
       {{batch({"--device", "27C256", "--read", "W.BIN", "--top", "7000", "--count", "2000"}),
         2,
         kExit,
         {kRefused,
          "Result: Read, file W.BIN (bin), device 27C256, window 7000-8fff (8192 bytes): FAILED: " +
              kRefused},
         {"The window runs past"},
         nullptr,
         ""},
        {batch({"--device", "27C256", "--read", "W.BIN", "-X7000", "-Y2000"}),
         0,
         kReadOut,
         {kCutNote,
          "Result: Read, file W.BIN (bin), device 27C256, window 7000-7fff (4096 bytes): OK\n"},
         {"--count"},
         "W.BIN",
         kPart256.substr(0x7000)},
        {letters("27C256", "R", {"-U1", "-VW.BIN", "-LA", "-X7000", "-Y2000", "-Z0"}),
         5,
         kReadOut,
         {kCutNote},
         {"--count"},
         "W.BIN",
         kPart256.substr(0x7000)},
        // The long options without batch mode are the letters they stand for.
        {{"--device", "27C256", "--read", "W.BIN", "--format", "bin", "--align", "A", "--top",
          "7000", "--count", "2000", "--offset", "0", "-C", "-Q"},
         5,
         kReadOut,
         {kCutNote},
         {"--count"},
         "W.BIN",
         kPart256.substr(0x7000)}}},
      {"A window that ends at the last address of the part is neither refused nor cut",
       socket256,
       {{batch({"--device", "27C256", "--read", "W.BIN", "--top", "7000", "--count", "1000"}),
         0,
         kReadOut,
         {"Result: Read, file W.BIN (bin), device 27C256, window 7000-7fff (4096 bytes): OK\n"},
         {"runs past", "Left out"},
         "W.BIN",
         kPart256.substr(0x7000)},
        {letters("27C256", "R", {"-U1", "-VW.BIN", "-LA", "-X7000", "-Y1000", "-Z0"}),
         5,
         kReadOut,
         {},
         {"runs past"},
         "W.BIN",
         kPart256.substr(0x7000)}}},
      {"--top with everything (--count all) reaches the end of the part as asked",
       socket256,
       {{batch({"--device", "27C256", "--read", "W.BIN", "--top", "7000", "--count", "all"}),
         0,
         kReadOut,
         {"Result: Read, file W.BIN (bin), device 27C256, window 7000-7fff (4096 bytes): OK\n"},
         {"runs past"},
         "W.BIN",
         kPart256.substr(0x7000)}}},
      {"A batch Copy from plain Intel hex past its 64 KiB: the source ends at ffff",
       [](const Workspace& ws) { ws.write("IN.HEX", ":00000001FF\n"); },
       {{batch({"--copy", "IN.HEX", "--format", "ihex", "OUT.BIN", "--count", "20000"}),
         2,
         "Copy command \nExit error input \n",
         {"--count 20000 from --top 0 runs past the end of the source: the source ends at ffff\n"},
         {},
         nullptr,
         ""}}},
      {"A batch blank check past the end of the part",
       socket256,
       {{batch({"--device", "27C256", "--blank-check", "--top", "7000", "--count", "2000"}),
         2,
         "Erase check \nExit \n",
         {kRefused},
         {},
         nullptr,
         ""}}},
  };
}

TEST(WindowLimits, BelowTheSinkBeyondThePartAndPastTheSource) {
  for (const Case& c : cases()) {
    for (const JobRun& run : c.runs) {
      std::string line;
      for (const std::string& a : run.args) line += " " + a;
      SCOPED_TRACE(std::string(c.what) + ":" + line);
      Workspace ws;
      c.setup(ws);
      const TtyResult r = test::run_tty(ws, run.args, "");
      EXPECT_EQ(r.status, run.status) << r.out << r.err;
      EXPECT_EQ(without_times(r.out), run.out) << r.err;
      for (const std::string& e : run.err)
        EXPECT_EQ(lines_with(r.err, e), 1u) << e << " in:\n" << r.err;
      for (const std::string& e : run.err_not)
        EXPECT_FALSE(has(r.err, e)) << e << " in:\n" << r.err;
      if (run.file != nullptr) {
        EXPECT_TRUE(ws.exists(run.file)) << run.file;
        EXPECT_TRUE(ws.read(run.file) == run.bytes) << run.file << ": " << ws.read(run.file).size();
      }
      // A job refused before it starts makes no file.
      if (run.status == 2) {
        EXPECT_FALSE(ws.exists("W.BIN") || ws.exists("OUT.BIN"));
      }
    }
  }
}

}  // namespace
}  // namespace rw

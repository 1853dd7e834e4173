// Batch mode end to end: the built romwriter_tty with the long options and
// --batch on the simulated board, each job beside the same job in
// single-letter options. Batch mode gives the conventional statuses (0 done,
// 1 failed, 2 usage or configuration) and a result line on standard error;
// the single-letter run keeps today's status (3, 5, 0) and prints the same
// standard output.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tty_run.h"

namespace rw {
namespace {

using test::pattern;
using test::TtyResult;
using test::without_times;
using test::Workspace;

// The last line of standard error that begins with "Result: ".
std::string result_of(const std::string& err) {
  // Searching from the end picks the last result when a run of several commands printed one after
  // each.
  const std::size_t p = err.rfind("Result: ");
  // The empty string makes a comparison with an expected line fail as an ordinary test failure,
  // where substr with npos would throw.
  if (p == std::string::npos) return "";
  // Without a closing newline find gives npos; npos - p is still longer than what is left, so
  // substr takes the text to its end.
  return err.substr(p, err.find('\n', p) - p);
}

// The bytes one part of a set gets: with step parts side by side, part number lane holds image
// bytes lane, lane + step, lane + 2 * step and so on. Lane 1 of 2 gives offsets 1, 3, 5; a
// 0x10000-byte image split by 4 gives 0x4000 bytes a part. step must not be 0, or the loop would
// not end.
std::string bytes_every(const std::string& image, std::size_t lane, std::size_t step) {
  std::string out;
  for (std::size_t a = lane; a < image.size(); a += step) out += image[a];
  return out;
}

// An Intel hex file of data at address 0 (16 bytes a record).
std::string ihex(const std::string& data) {
  std::string text;
  char line[80];
  // The address field has four hex digits and no extended address record is written, so data may
  // hold at most 0x10000 bytes. The largest caller passes just that, and its last record stands at
  // FFF0.
  for (std::size_t a = 0; a < data.size(); a += 16) {
    // The last record is shorter when the size is not a multiple of 16.
    const std::size_t n = std::min<std::size_t>(16, data.size() - a);
    // The checksum covers the byte count, both address bytes and the data. The record type is 00
    // and adds nothing.
    unsigned sum = static_cast<unsigned>(n + (a >> 8) + (a & 0xFF));
    std::snprintf(line, sizeof line, ":%02X%04X00", static_cast<unsigned>(n),
                  static_cast<unsigned>(a));
    text += line;
    for (std::size_t i = 0; i < n; ++i) {
      // Through unsigned char: a plain char may be negative from 80h up, and would then be widened
      // to FFFFFF80h and print as eight digits.
      const auto b = static_cast<unsigned char>(data[a + i]);
      sum += b;
      std::snprintf(line, sizeof line, "%02X", b);
      text += line;
    }
    // The two's complement of the sum's low byte, so that all bytes of a record add up to 0 modulo
    // 256. One byte 5A at address 0 sums to 01 + 00 + 00 + 5A = 5B and gives A5. The outer mask
    // turns 100h, the result for a sum of 0, into 00.
    std::snprintf(line, sizeof line, "%02X\n", (0x100 - (sum & 0xFF)) & 0xFF);
    text += line;
  }
  return text + ":00000001FF\n";
}

// One job told in both ways of giving options. Each way runs in a workspace of its own that setup
// fills alike, so the two runs can be compared without one seeing the other's files. setup and
// check may be null.
struct Job {
  const char* name;
  std::function<void(const Workspace&)> setup;
  std::vector<std::string> batch;    // long options (--batch is added)
  std::vector<std::string> letters;  // the same job in single letters
  std::vector<std::string> env;
  int batch_status;
  // In the table below this is 5 after a job that ended OK, 0 after one that ran and failed, and 3
  // where the job did not start.
  int letter_status;
  // Looked for inside the result line, so a case may give just the end of it.
  const char* result;                           // what the result line holds
  std::function<void(const Workspace&)> check;  // the files after the batch run
  // When false, the check of the files is left out after the letter run as well.
  bool same_out = true;  // the letter run's standard output equals the batch run's
};

// Twice the 0x8000 bytes of a 27C256, so either half of the pair fills its part completely.
const std::string kImage64k = pattern(0x10000, 3);
const std::string kImage128k = pattern(0x20000, 7);

TEST(BatchEndToEnd, JobsInBatchModeAndInSingleLetters) {
  const std::string c = "-R27C256";
  const std::vector<Job> jobs = {
      {"even half of a 68000 pair",
       [](const Workspace& ws) { ws.write("fw.bin", kImage64k); },
       {"--device=27C256", "--write", "fw.bin", "--align", "D0"},
       {c, "-MW", "-S1", "-Tfw.bin", "-LD0", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"ROMW_SIM=image=EVEN.BIN"},
       0,
       5,
       "Result: Write, file fw.bin (bin), device 27C256, lane D0 of 2, window everything from 0: "
       "OK",
       [](const Workspace& ws) { EXPECT_EQ(ws.read("EVEN.BIN"), bytes_every(kImage64k, 0, 2)); }},
      {"odd half of a 68000 pair",
       [](const Workspace& ws) { ws.write("fw.bin", kImage64k); },
       {"--device", "27C256", "--write=fw.bin", "--align=D1", "--format", "bin"},
       {c, "-MW", "-S1", "-Tfw.bin", "-LD1", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {"ROMW_SIM=image=ODD.BIN"},
       0,
       5,
       "Result: Write, file fw.bin (bin), device 27C256, lane D1 of 2, window everything from 0: "
       "OK",
       [](const Workspace& ws) { EXPECT_EQ(ws.read("ODD.BIN"), bytes_every(kImage64k, 1, 2)); }},
      {"lane 2 of four",
       [](const Workspace& ws) { ws.write("fw32.hex", ihex(kImage128k.substr(0, 0x10000))); },
       {"--device=27C256", "--write", "fw32.hex", "--align", "G2", "--count", "64k"},
       {c, "-MW", "-S4", "-Tfw32.hex", "-LG2", "-X0", "-Y10000", "-Z0", "-C", "-Q"},
       {"ROMW_SIM=image=LANE2.BIN"},
       0,
       5,
       "Result: Write, file fw32.hex (ihex32), device 27C256, lane G2 of 4, window 0-ffff (65536 "
       "bytes): OK",
       [](const Workspace& ws) {
         // One lane of four out of 0x10000 bytes is 0x4000 bytes, half of the 27C256. Only that
         // much of the part's image is compared.
         const std::string lane = bytes_every(kImage128k.substr(0, 0x10000), 2, 4);
         EXPECT_EQ(ws.read("LANE2.BIN").substr(0, lane.size()), lane);
       }},
      {"an EEPROM patch at 0x100",
       [](const Workspace& ws) {
         // With no ROMW_SIM image named, SOCKET.BIN is the simulated part: written before the run
         // it gives the old content, read after the run it shows the result.
         ws.write("SOCKET.BIN", pattern(0x8000, 0x55));
         ws.write("patch.bin", std::string(0x20, '\x5A'));
       },
       {"--device=AT28C256", "--write=patch.bin", "--offset=0x100"},
       {"-RAT28C256", "-MW", "-S1", "-Tpatch.bin", "-LA", "-X0", "-Y", "-Z100", "-C", "-Q"},
       {},
       0,
       5,
       "Result: Write, file patch.bin (bin), device AT28C256, window everything from 0: OK",
       [](const Workspace& ws) {
         // Only 100h to 11Fh may change; comparing the whole part also shows that the bytes on
         // both sides of the patch kept their old values.
         std::string want = pattern(0x8000, 0x55);
         want.replace(0x100, 0x20, std::string(0x20, '\x5A'));
         EXPECT_EQ(ws.read("SOCKET.BIN"), want);
       }},
      {"a verify difference",
       [](const Workspace& ws) {
         std::string part = pattern(0x8000);
         // The file is saved before the byte is changed, so file and part differ at 1234h alone,
         // the address the result line must name.
         ws.write("img.bin", part);
         part[0x1234] = '\x00';
         ws.write("SOCKET.BIN", part);
       },
       {"--device=27C256", "--verify=img.bin"},
       {c, "-MV", "-I1", "-S1", "-Timg.bin", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {},
       1,
       0,
       "Result: Verify, file img.bin (bin), device 27C256, window everything from 0: FAILED: 1 "
       "verify difference, the first "
       "at address 1234",
       nullptr},
      {"a missing file",
       nullptr,
       {"--device=27C256", "--write=nothere.hex", "--format=ihex"},
       {c, "-MW", "-S4", "-Tnothere.hex", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {},
       1,
       0,
       "Result: Write, file nothere.hex (ihex), device 27C256, window 0-ffff (65536 bytes): "
       "FAILED: Read file open error",
       [](const Workspace& ws) { EXPECT_FALSE(ws.exists("SOCKET.BIN")); }},
      {"a bad checksum",
       [](const Workspace& ws) {
         std::string hex = ihex(pattern(0x40));
         // The character before the first newline is the last checksum digit. Changing its lowest
         // bit, for instance 4 to 5, leaves the data as it was but makes the record disagree with
         // its checksum.
         hex[hex.find('\n') - 1] ^= 1;  // the first record's checksum
         ws.write("bad.hex", hex);
       },
       {"--device=27C256", "--write=bad.hex"},
       {c, "-MW", "-S4", "-Tbad.hex", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {},
       1,
       0,
       "Result: Write, file bad.hex (ihex32), device 27C256, window everything from 0: FAILED: "
       "the source check stopped",
       [](const Workspace& ws) { EXPECT_FALSE(ws.exists("SOCKET.BIN")); }},
      {"a part that is not blank",
       [](const Workspace& ws) {
         // Programming an EPROM can only turn a 1 into a 0. The image's 0F needs four bits at 1
         // where this part holds 00, so all 16 bytes are counted and the first is at address 0.
         ws.write("SOCKET.BIN", std::string(0x8000, '\x00'));
         ws.write("img.bin", std::string(0x10, '\x0F'));
       },
       {"--device=27C256", "--write=img.bin"},
       {c, "-MW", "-S1", "-Timg.bin", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {},
       1,
       0,
       "Result: Write, file img.bin (bin), device 27C256, window everything from 0: FAILED: the "
       "part is not blank: 16 bytes "
       "of the image need a bit that the part holds at 0, the first at address 0",
       [](const Workspace& ws) { EXPECT_EQ(ws.read("SOCKET.BIN"), std::string(0x8000, '\x00')); }},
      {"an unknown device",
       [](const Workspace& ws) { ws.write("img.bin", pattern(0x100)); },
       {"--device=27C999", "--write=img.bin"},
       {"-R27C999", "-MW", "-S1", "-Timg.bin", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {},
       2,
       3,
       "FAILED: the job did not start: This rom type is not exist",
       [](const Workspace& ws) { EXPECT_FALSE(ws.exists("SOCKET.BIN")); }},
      {"a missing device",
       [](const Workspace& ws) { ws.write("img.bin", pattern(0x100)); },
       {"--write=img.bin"},
       {"-MW", "-S1", "-Timg.bin", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {},
       2,
       3,
       "Result: Write, file img.bin (unknown), device -: FAILED: Missing the device: --device NAME "
       "(or -R)",
       [](const Workspace& ws) { EXPECT_FALSE(ws.exists("SOCKET.BIN")); },
       false},  // the letters prompt for the device
      {"a Read into the buffer needs no file",
       [](const Workspace& ws) { ws.write("SOCKET.BIN", kImage64k.substr(0, 0x8000)); },
       {"--device=27C256", "-MR", "-U3"},
       {c, "-MR", "-U3", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {},
       0,
       5,
       "Result: Read, to Memory, device 27C256, window 0-7fff (32768 bytes): OK",
       nullptr},
      {"a Read to the hex dump needs no file either",
       [](const Workspace& ws) { ws.write("SOCKET.BIN", kImage64k.substr(0, 0x8000)); },
       {"--device=27C256", "-MR", "-U10"},
       {c, "-MR", "-U10", "-VUNUSED", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {},
       0,
       5,
       "Result: Read, to Hex dump, device 27C256, window 0-7fff (32768 bytes): OK",
       nullptr},
      {"a write file without a format",
       nullptr,
       {"--device=27C256", "--read=part.img"},
       {c, "-MR", "-Vpart.img", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {},
       2,
       3,
       "FAILED: Missing the format of part.img",
       [](const Workspace& ws) { EXPECT_FALSE(ws.exists("part.img")); },
       false},
  };
  for (const Job& job : jobs) {
    SCOPED_TRACE(job.name);
    TtyResult batch;
    {
      // This workspace ends with the block, while the batch result stays outside it for the
      // comparison below.
      Workspace ws;
      if (job.setup) job.setup(ws);
      std::vector<std::string> args = {"--batch"};
      args.insert(args.end(), job.batch.begin(), job.batch.end());
      // Whatever stands on standard input is never read.
      batch = test::run_tty(ws, args, "Q\nQ\nQ\n", job.env);
      EXPECT_EQ(batch.status, job.batch_status) << batch.out << batch.err;
      EXPECT_NE(result_of(batch.err).find(job.result), std::string::npos) << batch.err;
      if (job.check) job.check(ws);
    }
    // A fresh workspace, so that files the batch run left behind cannot satisfy the check or
    // change what the letter run finds.
    Workspace ws;
    if (job.setup) job.setup(ws);
    // Standard input is empty here: -C and -Q in the letters must carry the job through without an
    // answer.
    const TtyResult letters = test::run_tty(ws, job.letters, "", job.env);
    EXPECT_EQ(letters.status, job.letter_status) << letters.out << letters.err;
    if (job.same_out) {
      EXPECT_EQ(without_times(letters.out), without_times(batch.out));
    }
    // A letter run that ends differently by design, as where it prompts for the device, is not
    // held to the batch run's files.
    if (job.check && job.same_out) job.check(ws);
  }
}

TEST(BatchEndToEnd, LogOnStandardErrorBesideTheResultLine) {
  Workspace ws;
  ws.write("SOCKET.BIN", pattern(0x8000, 9));
  const TtyResult r =
      test::run_tty(ws, {"--batch", "--log=-", "--device=27C256", "--read", "OUT.BIN"}, "");
  EXPECT_EQ(r.status, 0) << r.err;
  // "-" means standard error here and must not be taken as a file name.
  EXPECT_FALSE(ws.exists("-"));
  EXPECT_EQ(r.out.find("{\"time\""), std::string::npos) << r.out;
  // The leading newline demands that the record starts a line of its own and is not joined to
  // other messages.
  const std::size_t record = r.err.find("\n{\"time\":");
  ASSERT_NE(record, std::string::npos) << r.err;
  // record is the position of the newline before the object: with newlines at 40 and 100 the line
  // starts at 41 and is 100 - 40 - 1 = 59 characters long.
  const std::string line = r.err.substr(record + 1, r.err.find('\n', record + 1) - record - 1);
  EXPECT_EQ(line.back(), '}') << line;
  EXPECT_NE(line.find("\"operation\":\"Read\""), std::string::npos) << line;
  EXPECT_NE(line.find("\"result\":\"OK\""), std::string::npos) << line;
}

TEST(BatchEndToEnd, ReadInEveryFormatAndVerifyItBack) {
  Workspace ws;
  const std::string part = pattern(0x8000, 9);
  // The one part is read and verified in all five rounds; the reads and verifies must leave it as
  // it is.
  ws.write("SOCKET.BIN", part);
  const std::vector<std::pair<std::string, std::string>> formats = {
      {"bin", "OUT.BIN"},    {"ihex", "OUT.HEX"}, {"ihex-seg", "OUT.H86"},
      {"ihex32", "OUT.I32"}, {"srec", "OUT.S28"},
  };
  for (const auto& [format, file] : formats) {
    SCOPED_TRACE(format);
    const TtyResult r =
        test::run_tty(ws, {"--batch", "--device=27C256", "--read", file, "--format", format}, "");
    EXPECT_EQ(r.status, 0) << r.err;
    // Compared whole, unlike in the job table, so text added before or after would show.
    EXPECT_EQ(result_of(r.err), "Result: Read, file " + file + " (" + format +
                                    "), device 27C256, window 0-7fff (32768 bytes): OK");
    const std::string text = ws.read(file);
    // Only the binary file can be compared byte for byte. The content of the others is proved by
    // the verify that follows.
    if (format == "bin") {
      EXPECT_EQ(text, part);
    } else if (format == "ihex32") {
      // The extended linear address record is the mark of the 32-bit form. It is expected even
      // though the part's 0x8000 bytes need no address above 16 bits.
      EXPECT_NE(text.find(":02000004"), std::string::npos) << text.substr(0, 40);
    } else if (format == "srec") {
      EXPECT_EQ(text.front(), 'S');
    }
    // The format of a file to read comes from its content; any Intel hex
    // is read with the widest limit of the one reader.
    const TtyResult back = test::run_tty(ws, {"--batch", "--device=27C256", "--verify", file}, "");
    EXPECT_EQ(back.status, 0) << back.err;
    // All three Intel hex forms are expected back as ihex32. The space after each name makes the
    // whole name match, not just its beginning.
    const char* guessed = format == "bin" ? "bin " : format == "srec" ? "srec " : "ihex32 ";
    EXPECT_NE(back.err.find(std::string("Format of ") + file + ": " + guessed), std::string::npos)
        << back.err;
  }
}

TEST(BatchEndToEnd, EveryJobEndsWithItsResultLineBatchModeOrNot) {
  Workspace ws;
  const std::vector<std::string> write = {
      "-R27C256", "-MW", "-S4", "-Tpattern27256.hex", "-LA", "-X0", "-Y", "-Z0", "-Q"};
  // No at the confirmation: nothing was done, and the status stays 3.
  const TtyResult no = test::run_tty(ws, write, "N\n");
  EXPECT_EQ(no.status, 3);
  // The file still counts as ihex with the window 0-ffff, as in the missing-file job above; the
  // job that got as far as checking its records names ihex32.
  EXPECT_EQ(result_of(no.err),
            "Result: Write, file pattern27256.hex (ihex), device 27C256, window 0-ffff (65536 "
            "bytes): CANCELLED");
  EXPECT_FALSE(ws.exists("SOCKET.BIN"));
  // Two commands of one session: a line after each.
  const TtyResult two =
      test::run_tty(ws, {"-R27C256", "-ME", "-X0", "-Y10", "-C"}, "9\n0\n10\n0\nQ\n");
  EXPECT_EQ(two.status, 3);
  // Searched in the whole of standard error, since result_of would give only the last of the two
  // lines. The newline in the text makes OK the end of the line.
  EXPECT_NE(two.err.find("Result: Blank check, device 27C256: OK\n"), std::string::npos) << two.err;
  EXPECT_NE(two.err.find("Result: Memory erase: OK\n"), std::string::npos) << two.err;
}

TEST(BatchEndToEnd, UsageErrorsEndWithStatusTwoBeforeAnythingRuns) {
  const std::vector<std::vector<std::string>> cases = {
      {"--batch", "--frobnicate"},
      {"--batch", "--device=27C256", "--top=0x10g", "--write=x.bin"},
      {"--batch", "--device=27C256", "--write"},
      {"--batch", "--device=27C256", "--write=a.bin", "--read=b.bin"},
      {"--batch", "--device=27C256", "--write=a.bin", "--format=elf"},
      {"--batch", "--device=27C256"},  // no operation
      {"--batch", "--device=27C256", "-X12G", "--write=a.bin"},
  };
  for (const auto& args : cases) {
    Workspace ws;
    // The cases that name a.bin find it in place, so the status 2 cannot come from a missing file.
    ws.write("a.bin", pattern(0x10));
    const TtyResult r = test::run_tty(ws, args, "");
    EXPECT_EQ(r.status, 2) << args.back() << "\n" << r.err;
    // No simulated part may appear: the error has to be found before the board is used.
    EXPECT_FALSE(ws.exists("SOCKET.BIN")) << args.back();
  }
  // Without --batch an unknown long option keeps its status 1.
  Workspace ws;
  // This run comes first because the next step spoils the catalogue in the same workspace.
  EXPECT_EQ(test::run_tty(ws, {"--frobnicate"}, "").status, 1);
  // A broken catalogue is a configuration error.
  ws.write("ROM.CFG", "broken\n");
  // The options are valid by themselves, so the status 2 can only come from the catalogue.
  EXPECT_EQ(test::run_tty(ws, {"--batch", "--device=27C256", "--blank-check"}, "").status, 2);
}

}  // namespace
}  // namespace rw

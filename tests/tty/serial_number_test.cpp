// --serial and --serial-file over the simulated board seen through a tracing
// port: the number's bytes on the part, the verify pass against the image as
// serialised, the refusals before anything is powered, the dry run's bytes,
// and the file that keeps the next number.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "batch_in_process.h"
#include "core/base/files/write_seam.h"
#include "core/base/state/context.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"

namespace rw {
namespace {

using RunResult = test::BatchRun;

// Lets the first `pass` steps of the file replacements run, then fails
// each with EIO; counts them.
class FailingSeam : public WriteSeam {
 public:
  explicit FailingSeam(int pass) : pass_(pass) {}
  int before_step(WriteStep) override { return ++steps > pass_ ? EIO : 0; }
  int steps = 0;

 private:
  int pass_;
};

RunResult run(const std::vector<std::string>& args, WriteSeam* seam = nullptr) {
  return test::run_batch(args, {.seam = seam});
}

std::string line_starting(const std::string& text, const std::string& start) {
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (l.starts_with(start)) return l;
  }
  return {};
}

// The value of a flat field of a JSON line ("crc32" inside "programmed" ...).
std::string field_after(const std::string& line, const std::string& object,
                        const std::string& key) {
  const std::size_t at = line.find("\"" + object + "\":{");
  if (at == std::string::npos) return {};
  const std::size_t k = line.find("\"" + key + "\":\"", at);
  if (k == std::string::npos) return {};
  const std::size_t from = k + key.size() + 4;
  return line.substr(from, line.find('"', from) - from);
}

class SerialNumbers : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("ROM");
    ::unsetenv("VC");
    ::unsetenv("ROMW_BOARD");
    ::unsetenv("ROMW_SIM");
  }
  void TearDown() override { ::unsetenv("ROMW_SIM"); }
  std::string read(const std::string& name) const {
    std::ifstream f(ws_.path() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  std::string part_bytes(std::size_t at, std::size_t n) const {
    return read("SOCKET.BIN").substr(at, n);
  }
  void blank_part() { std::filesystem::remove(ws_.path() / "SOCKET.BIN"); }
  test::TempDir ws_{{.enter = true, .examples = true}};
};

TEST_F(SerialNumbers, TheNumberIsProgrammedAndVerifiedAtItsPartAddress) {
  struct Case {
    std::vector<std::string> job;
    std::size_t at;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {{"--device=27C256", "--serial=7ff0,100,1,le32"}, 0x7FF0, std::string("\x00\x01\x00\x00", 4)},
      {{"--device=27C256", "--serial=0,12345678,1,be32"}, 0, "\x12\x34\x56\x78"},
      {{"--device=27C256", "--serial=7ffe,1234,1,le16"}, 0x7FFE, "\x34\x12"},
      {{"--device=27C256", "--serial=20,102,1,ascii5"}, 0x20, "00258"},
      // A 16-bit part: the number starts on an odd byte, across two words.
      {{"--device=27C1024", "--serial=101,abcd,1,be16"}, 0x101, "\xab\xcd"},
      // With an offset the address is the part's, not the image's.
      {{"--device=27C512", "--offset=0x8000", "--serial=8004,1,1,le16"},
       0x8004,
       std::string("\x01\x00", 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.job.back());
    blank_part();
    std::vector<std::string> args = {"--batch", "--write=pattern27256.hex", "--log=jobs.jsonl"};
    args.insert(args.end(), c.job.begin(), c.job.end());
    const RunResult r = run(args);
    // OK: the verify pass compared the part with the image as serialised.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(part_bytes(c.at, c.bytes.size()), c.bytes);
    // The bytes around it are the image's (the first of them is not FFh in
    // the image, so a blank part would show it).
    const std::string plain = read("SOCKET.BIN");
    EXPECT_NE(static_cast<unsigned char>(plain[c.at + c.bytes.size()]), 0xFFu);
  }
  // The figures of what was programmed are those of the serialised image,
  // and the part read them back.
  std::ifstream log(ws_.path() / "jobs.jsonl");
  std::string first;
  std::getline(log, first);
  EXPECT_NE(first.find("\"serial\":256,"), std::string::npos) << first;
  EXPECT_EQ(field_after(first, "programmed", "crc32"), field_after(first, "part_read", "crc32"));
  EXPECT_NE(field_after(first, "programmed", "crc32"), "ce6fb2cf");  // the plain image's
}

TEST_F(SerialNumbers, ANumberThatCannotGoOnThePartIsRefusedBeforeAnythingIsPowered) {
  const std::vector<std::vector<std::string>> cases = {
      {"--device=27C256", "--serial=7ffd,1"},                   // le32 past the last byte
      {"--device=27C256", "--serial=8000,1,1,le16"},            // beyond the part
      {"--device=27C256", "--serial=0,10000,1,le16"},           // too big for 16 bits
      {"--device=27C256", "--serial=0,2710,1,ascii4"},          // 10000: five digits
      {"--device=27C256", "--count=0x100", "--serial=7ff0,1"},  // outside the window
  };
  for (const auto& job : cases) {
    SCOPED_TRACE(job.back());
    blank_part();
    for (const char* mode : {"--batch", "--dry-run"}) {
      std::vector<std::string> args = {mode, "--write=pattern27256.hex", "--log=jobs.jsonl"};
      args.insert(args.end(), job.begin(), job.end());
      const RunResult r = run(args);
      EXPECT_EQ(r.status, 2) << r.err;
      EXPECT_EQ(r.port_accesses, 0u);
      EXPECT_FALSE(std::filesystem::exists(ws_.path() / "SOCKET.BIN"));
      EXPECT_NE(line_starting(r.err, "Result:").find("FAILED: --serial: "), std::string::npos)
          << r.err;
    }
  }
}

TEST_F(SerialNumbers, TheDryRunShowsTheBytesAndTheFiguresOfTheSerialisedImage) {
  const std::vector<std::string> job = {"--write=pattern27256.hex", "--device=27C256",
                                        "--serial=7ff0,100,1,be32", "--serial-file=next.txt"};
  std::ofstream(ws_.path() / "next.txt") << "200\n";
  std::vector<std::string> dry = {"--dry-run"};
  dry.insert(dry.end(), job.begin(), job.end());
  const RunResult d = run(dry);
  ASSERT_EQ(d.status, 0) << d.err;
  EXPECT_EQ(d.port_accesses, 0u);
  EXPECT_NE(d.out.find("Serial: 200 at part address 7ff0: 00 00 02 00\n"), std::string::npos)
      << d.out;
  // The dry run moves no number on.
  EXPECT_EQ(read("next.txt"), "200\n");
  std::vector<std::string> real = {"--batch"};
  real.insert(real.end(), job.begin(), job.end());
  const RunResult w = run(real);
  ASSERT_EQ(w.status, 0) << w.err;
  const std::string crc = line_starting(d.out, "Sum-16: ");
  ASSERT_FALSE(crc.empty());
  EXPECT_NE(line_starting(w.err, "Summary:").find("CRC-32 " + crc.substr(crc.size() - 8)),
            std::string::npos)
      << crc << "\n"
      << w.err;
  EXPECT_EQ(part_bytes(0x7FF0, 4), std::string("\x00\x00\x02\x00", 4));
  EXPECT_EQ(read("next.txt"), "201\n");
}

TEST_F(SerialNumbers, TheFileKeepsTheNextNumberAcrossRuns) {
  const std::vector<std::string> job = {"--batch",
                                        "--write=pattern27256.hex",
                                        "--device=27C256",
                                        "--serial=7ff0,100,3,le32",
                                        "--serial-file=next.txt",
                                        "--log=jobs.jsonl"};
  // No file yet: START stands; after the OK part the next number is saved.
  ASSERT_EQ(run(job).status, 0);
  EXPECT_EQ(read("next.txt"), "103\n");
  EXPECT_EQ(part_bytes(0x7FF0, 4), std::string("\x00\x01\x00\x00", 4));
  // The file's number wins over START.
  blank_part();
  ASSERT_EQ(run(job).status, 0);
  EXPECT_EQ(part_bytes(0x7FF0, 4), std::string("\x03\x01\x00\x00", 4));
  EXPECT_EQ(read("next.txt"), "106\n");
  // A failed part (a cell that reads 00 stops the Write before programming,
  // one that keeps reading FFh fails the verify pass): its number goes to the
  // next part.
  for (const char* sim : {"stuck=10:00", "stuck=10:ff"}) {
    SCOPED_TRACE(sim);
    blank_part();
    ::setenv("ROMW_SIM", sim, 1);
    const RunResult failed = run(job);
    ::unsetenv("ROMW_SIM");
    EXPECT_EQ(failed.status, 1) << failed.err;
    EXPECT_EQ(read("next.txt"), "106\n");
  }
  EXPECT_EQ(part_bytes(0x7FF0, 4), std::string("\x06\x01\x00\x00", 4));  // the failed try
  blank_part();
  ASSERT_EQ(run(job).status, 0);
  EXPECT_EQ(part_bytes(0x7FF0, 4), std::string("\x06\x01\x00\x00", 4));
  EXPECT_EQ(read("next.txt"), "109\n");
  // Nothing is left beside it.
  for (const auto& e : std::filesystem::directory_iterator(ws_.path())) {
    EXPECT_EQ(e.path().filename().string().find("next.txt."), std::string::npos) << e.path();
  }
  // The log has both tries of 106.
  std::istringstream log(read("jobs.jsonl"));
  std::vector<std::string> serials;
  for (std::string l; std::getline(log, l);) {
    const std::size_t at = l.find("\"serial\":");
    serials.push_back(at == std::string::npos ? "" : l.substr(at + 9, l.find(',', at) - at - 9));
  }
  EXPECT_EQ(serials, (std::vector<std::string>{"256", "259", "262", "262", "262"}));
}

TEST_F(SerialNumbers, AFileThatCannotTakeTheNextNumberKeepsItsOwnAndTheRunFails) {
  const std::vector<std::string> job = {"--batch", "--write=pattern27256.hex", "--device=27C256",
                                        "--serial=7ff0,100"};
  // The steps of the simulated part's own image file pass; the serial
  // file's fail.
  FailingSeam counter(1 << 30);
  ASSERT_EQ(run(job, &counter).status, 0);
  ASSERT_GT(counter.steps, 0);
  blank_part();
  std::ofstream(ws_.path() / "next.txt") << "200\n";
  FailingSeam seam(counter.steps);
  std::vector<std::string> with_file = job;
  with_file.emplace_back("--serial-file=next.txt");
  const RunResult r = run(with_file, &seam);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("Serial file next.txt: the next number 201 was not saved"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(read("next.txt"), "200\n");
  EXPECT_EQ(part_bytes(0x7FF0, 4), std::string("\x00\x02\x00\x00", 4));
}

TEST_F(SerialNumbers, TheNumbersEndAtFfffffffAndNoneIsGivenTwice) {
  const std::vector<std::string> job = {"--batch", "--write=pattern27256.hex", "--device=27C256",
                                        "--serial=7ff0,0", "--serial-file=next.txt"};
  // A number past 7fffffff, as a large step leaves it.
  std::ofstream(ws_.path() / "next.txt") << "FFFFFFFE\n";
  ASSERT_EQ(run(job).status, 0);
  EXPECT_EQ(read("next.txt"), "FFFFFFFF\n");
  blank_part();
  ASSERT_EQ(run(job).status, 0);
  EXPECT_EQ(part_bytes(0x7FF0, 4), std::string("\xFF\xFF\xFF\xFF", 4));
  // No number is left: the file says so, and the next run is refused
  // instead of starting again at 0.
  EXPECT_EQ(read("next.txt"), "100000000\n");
  blank_part();
  const RunResult after = run(job);
  EXPECT_EQ(after.status, 2) << after.err;
  EXPECT_EQ(after.port_accesses, 0u);
}

TEST_F(SerialNumbers, AFileWithoutANumberIsAUsageError) {
  for (const char* text : {"", "zz\n", "-1\n"}) {
    SCOPED_TRACE(text);
    std::ofstream(ws_.path() / "next.txt") << text;
    const RunResult r = run({"--batch", "--write=pattern27256.hex", "--device=27C256",
                             "--serial=7ff0,100", "--serial-file=next.txt"});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.port_accesses, 0u);
    EXPECT_NE(r.err.find("serial file next.txt"), std::string::npos) << r.err;
    EXPECT_EQ(read("next.txt"), text);
  }
}

}  // namespace
}  // namespace rw

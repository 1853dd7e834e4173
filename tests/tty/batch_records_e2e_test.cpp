// The records batch mode writes into a file by its name, and reads back:
// .hex as objcopy writes it (plain below 10000h, type 04 records past it),
// .s19/.s28/.s37 the S1/S2/S3 records they name, .srec the shortest; a
// file that cannot hold the data fails without being replaced. The files are
// read back by objcopy (and srec_cat where it is installed).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/record_text.h"
#include "tty_run.h"

namespace rw {
namespace {

using test::ihex_record;
using test::TtyResult;
using test::Workspace;

// Bytes that differ from one 64 KiB window to the next, so that a window
// written at the address of another does not read back the same.
std::string random_bytes(std::size_t n, uint32_t seed) {
  std::string s(n, '\0');
  uint32_t x = seed;
  for (char& c : s) {
    x = x * 1664525u + 1013904223u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

bool have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a command in the workspace; true when it exits with 0.
bool run_in(const Workspace& ws, const std::string& command) {
  return std::system(("cd '" + ws.dir.string() + "' && " + command + " 2>/dev/null").c_str()) == 0;
}

// The count of lines by their first two characters ("S1", ":1", ...); an
// Intel hex line by its type ("04", "00" ...) after ':'.
std::map<std::string, int> record_kinds(const std::string& text) {
  std::map<std::string, int> kinds;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with(':') && line.size() >= 9) {
      ++kinds[":" + line.substr(7, 2)];
    } else if (line.size() >= 2) {
      ++kinds[line.substr(0, 2)];
    }
  }
  return kinds;
}

TtyResult read_part(const Workspace& ws, const std::string& device, const std::string& file,
                    const std::vector<std::string>& more = {}) {
  std::vector<std::string> args = {"--batch", "--device=" + device, "--read", file};
  args.insert(args.end(), more.begin(), more.end());
  return test::run_tty(ws, args, "");
}

TEST(BatchRecords, ReadsIntoDotHexReadBackByObjcopyAndSrecCat) {
  if (!have("objcopy")) GTEST_SKIP() << "objcopy is not installed";
  const bool srec_cat = have("srec_cat");
  if (!srec_cat) std::fprintf(stderr, "srec_cat is not installed: its check is skipped\n");
  const struct {
    const char* device;
    std::size_t size;
  } parts[] = {{"27C010", 0x20000}, {"27C080", 0x100000}};
  for (const auto& p : parts) {
    SCOPED_TRACE(p.device);
    Workspace ws;
    const std::string part = random_bytes(p.size, static_cast<uint32_t>(p.size));
    ws.write("SOCKET.BIN", part);
    const TtyResult r = read_part(ws, p.device, "fw.hex");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Format of fw.hex: ihex32 (Intel hex, type 04 address records from "
                         "10000h on), from its extension"),
              std::string::npos)
        << r.err;
    const std::string text = ws.read("fw.hex");
    // One type 04 record per window past the first; none before it.
    const auto kinds = record_kinds(text);
    EXPECT_EQ(kinds.at(":04"), static_cast<int>(p.size / 0x10000) - 1);
    EXPECT_EQ(kinds.count(":02"), 0u);
    EXPECT_TRUE(text.starts_with(":10000000")) << text.substr(0, 20);
    ASSERT_TRUE(run_in(ws, "objcopy -I ihex -O binary fw.hex objcopy.bin"));
    EXPECT_TRUE(ws.read("objcopy.bin") == part);
    if (srec_cat) {
      ASSERT_TRUE(run_in(ws, "srec_cat fw.hex -intel -o srec_cat.bin -binary"));
      EXPECT_TRUE(ws.read("srec_cat.bin") == part);
    }
  }
}

// Data below 10000h: a .hex file is plain Intel hex, the same bytes as
// --format ihex gives.
TEST(BatchRecords, DotHexBelow64KiBIsPlainIntelHex) {
  Workspace ws;
  ws.write("SOCKET.BIN", random_bytes(0x8000, 3));
  ASSERT_EQ(read_part(ws, "27C256", "a.hex").status, 0);
  ASSERT_EQ(read_part(ws, "27C256", "b.hex", {"--format", "ihex"}).status, 0);
  EXPECT_EQ(ws.read("a.hex"), ws.read("b.hex"));
  EXPECT_EQ(ws.read("a.hex").find(":02000004"), std::string::npos);
}

TEST(BatchRecords, SRecordNamesGiveTheirRecords) {
  const bool objcopy = have("objcopy");
  Workspace ws;
  const std::string part = random_bytes(0x20000, 7);
  ws.write("SOCKET.BIN", part);
  const struct {
    const char* file;
    std::map<std::string, int> kinds;
  } cases[] = {
      {"a.s28", {{"S0", 1}, {"S2", 0x2000}, {"S8", 1}}},
      {"a.s37", {{"S0", 1}, {"S3", 0x2000}, {"S7", 1}}},
      // The shortest: S1 up to ffff, S2 from 10000h on.
      {"a.srec", {{"S0", 1}, {"S1", 0x1000}, {"S2", 0x1000}, {"S8", 1}}},
      {"a.MOT", {{"S0", 1}, {"S1", 0x1000}, {"S2", 0x1000}, {"S8", 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const TtyResult r = read_part(ws, "27C010", c.file);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(record_kinds(ws.read(c.file)), c.kinds);
    if (objcopy) {
      ASSERT_TRUE(run_in(ws, std::string("objcopy -I srec -O binary ") + c.file + " back.bin"));
      EXPECT_TRUE(ws.read("back.bin") == part);
    }
  }
  // The same records from a binary file, through the span writer.
  ws.write("part.bin", part);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("copy into ") + c.file);
    const TtyResult r = test::run_tty(ws, {"--batch", "--copy", "part.bin", c.file}, "");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(record_kinds(ws.read(c.file)), c.kinds);
  }
  // A part that fits S1 records: S1 and S9 in both.
  Workspace small;
  small.write("SOCKET.BIN", random_bytes(0x8000, 9));
  for (const char* file : {"b.s19", "b.s"}) {
    SCOPED_TRACE(file);
    ASSERT_EQ(read_part(small, "27C256", file).status, 0);
    EXPECT_EQ(record_kinds(small.read(file)),
              (std::map<std::string, int>{{"S0", 1}, {"S1", 0x800}, {"S9", 1}}));
  }
}

// Data past what the records of the name hold: the run fails, the file is
// left as it was, and the note names the extension that would hold it.
TEST(BatchRecords, AFileThatCannotHoldTheDataIsNotReplaced) {
  Workspace ws;
  ws.write("SOCKET.BIN", random_bytes(0x20000, 11));
  const struct {
    const char* file;
    std::vector<std::string> more;
    const char* hint;
  } cases[] = {
      {"a.s19", {}, ".s28 (S2 records) or .s37 (S3) would hold the data"},
      {"a.hex", {"--format", "ihex"}, ".hex without --format (type 04 records from 10000h on)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ws.write(c.file, "old\n");
    const TtyResult r = read_part(ws, "27C010", c.file, c.more);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(c.hint), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("FAILED: 65536 bytes of data dropped beyond the end of the sink"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ws.read(c.file), "old\n");
  }
}

TEST(BatchRecords, ACopyOfObjcopysIntelHexGivesTheSameBytes) {
  if (!have("objcopy")) GTEST_SKIP() << "objcopy is not installed";
  Workspace ws;
  const std::string image = random_bytes(8u << 20, 13);
  ws.write("big.bin", image);
  ASSERT_TRUE(run_in(ws, "objcopy -I binary -O ihex big.bin big.hex"));
  const TtyResult r = test::run_tty(ws, {"--batch", "--copy", "big.hex", "back.bin"}, "");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Format of big.hex: ihex32 (Intel hex 32), from its content, with the "
                       "widest address limit"),
            std::string::npos)
      << r.err;
  EXPECT_TRUE(ws.read("back.bin") == image);
}

// A head with a segment record (the segment form's fit) and a linear record
// far past it: the reader's widest limit takes the data at 200000h too.
TEST(BatchRecords, ASegmentHeadIsReadWithTheWidestLimit) {
  Workspace ws;
  const std::string low = random_bytes(0x10000, 17);
  const std::string high = random_bytes(16, 19);
  std::string text = ihex_record(2, 0, std::string("\x10\x00", 2));  // segment 1000h: 10000h on
  for (unsigned a = 0; a < low.size(); a += 16) text += ihex_record(0, a, low.substr(a, 16));
  text += ihex_record(2, 0, std::string(2, '\0'));
  text += ihex_record(4, 0, std::string("\x00\x20", 2));  // upper 0020h: 200000h on
  text += ihex_record(0, 0, high);
  text += ":00000001FF\r\n";
  ws.write("seg.hex", text);
  const TtyResult r = test::run_tty(ws, {"--batch", "--copy", "seg.hex", "out.bin"}, "");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("Format of seg.hex: ihex32 "), std::string::npos) << r.err;
  const std::string out = ws.read("out.bin");
  ASSERT_EQ(out.size(), 0x200010u);
  EXPECT_TRUE(out.substr(0x10000, 0x10000) == low);
  EXPECT_EQ(out.substr(0x200000), high);
}

// A file named as a text format whose lines hold none of the formats'
// records is a usage error naming both; --format bin reads it.
TEST(BatchRecords, ATextFormatsNameOnOtherContentIsAUsageError) {
  Workspace ws;
  ws.write("fw.s19", std::string("\x7F"
                                 "ELF\x02\x01",
                                 6) +
                         random_bytes(64, 5));
  const TtyResult r = test::run_tty(ws, {"--batch", "--copy", "fw.s19", "out.bin"}, "");
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("fw.s19: its name says S-records, but its first lines hold no records of "
                       "S-records nor of Intel hex; --format bin after it reads it"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(ws.exists("out.bin"));
  const TtyResult bin =
      test::run_tty(ws, {"--batch", "--copy", "fw.s19", "--format=bin", "out.bin"}, "");
  EXPECT_EQ(bin.status, 0) << bin.err;
  EXPECT_EQ(ws.read("out.bin"), ws.read("fw.s19"));
}

}  // namespace
}  // namespace rw

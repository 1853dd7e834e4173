// Agreement with GNU objcopy: our readers take what objcopy writes, and
// objcopy reads back what our writers produce, sparse images included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "transfer_fixture.h"

namespace rw {
namespace {

using test::TempDir;
using test::TransferJob;

// Runs the installed objcopy as a child process and compares whole binary images in both
// directions. Two tests let objcopy turn binaries into text files and read those with our transfer
// jobs; the third has our writers convert a source built by hex_of and lets objcopy turn the
// result back into a binary. The steps hand their data on through files with relative names, and
// image_of gives the bytes expected of sparse data.
const char* const kObjcopy = "/usr/bin/objcopy";

// True only when the shell ran and objcopy exited with 0. Each call overwrites objcopy.err, so its
// text must be read before the next call.
bool objcopy(const std::string& args) {
  std::string cmd = std::string(kObjcopy) + " " + args + " 2>objcopy.err";
  return std::system(cmd.c_str()) == 0;
}

// GTEST_SKIP returns from the enclosing function, so this must stand in the test body itself, not
// in a helper.
#define REQUIRE_OBJCOPY() \
  if (!std::filesystem::exists(kObjcopy)) GTEST_SKIP() << "objcopy is not installed"

struct Block {
  uint32_t address;
  std::string data;
};

// The image of the blocks as our binary writer stores it: gaps are FFh.
std::string image_of(const std::vector<Block>& blocks) {
  std::string out;
  for (const auto& b : blocks) {
    // Grows the image but never cuts it: a first block at 0x100 gets 100h fill bytes before it.
    // The replace below then lengthens the string by whatever reaches past its end.
    if (out.size() < b.address) out.resize(b.address, '\xFF');
    out.replace(b.address, b.data.size(), b.data);
  }
  return out;
}

// The blocks as one Intel hex 32 file of our own making (16-byte records).
std::string hex_of(const std::vector<Block>& blocks) {
  std::string out;
  // No upper address half equals -1, so the first block gets an address record even at address 0.
  int32_t upper = -1;
  for (const auto& b : blocks) {
    for (std::size_t i = 0; i < b.data.size(); i += 16) {
      uint32_t a = b.address + static_cast<uint32_t>(i);
      std::size_t n = std::min<std::size_t>(16, b.data.size() - i);
      // A data record carries 16 address bits, so it is cut at the 64 KiB boundary: a block at
      // 0xFFF8 starts with a record of 8 bytes.
      n = std::min<std::size_t>(n, 0x10000 - (a & 0xFFFF));
      if (static_cast<int32_t>(a >> 16) != upper) {
        upper = static_cast<int32_t>(a >> 16);
        out += test::ihex_record(
            4, 0, std::string{static_cast<char>(upper >> 8), static_cast<char>(upper)});
      }
      out += test::ihex_record(0, a & 0xFFFF, b.data.substr(i, n));
      // With the loop's own += 16 this advances by n. After 8 bytes at i = 0 the unsigned i wraps
      // below zero, and the increment brings it to 8.
      i -= 16 - n;
    }
  }
  return out + test::kIhexEnd;
}

int read_into_binary(int16_t code, const std::string& in) {
  TransferJob j;
  int r = j.run(code, in, test::code::binary, "got.bin");
  EXPECT_TRUE(j.alerts().empty()) << (j.alerts().empty() ? "" : j.alerts()[0]);
  return r;
}

TEST(ObjcopyInterop, OurReadersTakeObjcopyOutput) {
  REQUIRE_OBJCOPY();
  struct Case {
    const char* name;
    int16_t code;
    std::string args;
    uint32_t at;
  };
  const Case cases[] = {
      {"ihex", test::code::ihex32, "-O ihex", 0},
      {"ihex moved", test::code::ihex32, "-O ihex --change-addresses 0x12345", 0x12345},
      {"ihex above 1 MiB", test::code::ihex32, "-O ihex --change-addresses 0x1F0000", 0x1F0000},
      {"ihex in 1 MiB as segment file", test::code::ihex_seg, "-O ihex --change-addresses 0x31",
       0x31},
      {"srec", test::code::sformat, "-O srec", 0},
      {"srec S3", test::code::sformat, "-O srec --srec-forceS3 --change-addresses 0x5", 5},
      {"srec long records", test::code::sformat, "-O srec --srec-len 250 --change-addresses 0x101",
       0x101},
      {"srec above 16 MiB", test::code::sformat, "-O srec --change-addresses 0x1000010", 0x1000010},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // Longer than 64 KiB, so the upper address bits must change on the way; with 16-byte records
    // the last one holds only 13 bytes.
    std::string data = test::pattern(0x18000 + 77, 5);
    test::write_bytes("in.bin", data);
    ASSERT_TRUE(objcopy("-I binary " + c.args + " in.bin in.txt"));
    ASSERT_EQ(read_into_binary(c.code, "in.txt"), 0);
    // objcopy places a raw binary at address 0, so the address change equals the number of FFh
    // bytes expected before the data.
    EXPECT_TRUE(test::read_bytes("got.bin") == std::string(c.at, '\xFF') + data);
  }
}

TEST(ObjcopyInterop, OurReadersTakeSparseObjcopyOutput) {
  REQUIRE_OBJCOPY();
  TempDir dir;
  std::string a = test::pattern(0x1001, 1), b = test::pattern(0x2345, 2);
  test::write_bytes("a.bin", a);
  test::write_bytes("b.bin", b);
  // Intel hex: a's records without its end record, then b's.
  ASSERT_TRUE(objcopy("-I binary -O ihex --change-addresses 0x100 a.bin a.hex"));
  ASSERT_TRUE(objcopy("-I binary -O ihex --change-addresses 0x150003 b.bin b.hex"));
  std::string ha = test::read_bytes("a.hex");
  // Cuts from the end record to the end of the text, since that record closes an Intel hex file
  // and b's records would follow it.
  ha.erase(ha.find(":00000001FF"));
  test::write_bytes("ab.hex", ha + test::read_bytes("b.hex"));
  ASSERT_EQ(read_into_binary(test::code::ihex32, "ab.hex"), 0);
  EXPECT_TRUE(test::read_bytes("got.bin") == image_of({{0x100, a}, {0x150003, b}}));
  // S-records: a's records without its termination, then b's.
  ASSERT_TRUE(objcopy("-I binary -O srec --change-addresses 0x100 a.bin a.s"));
  ASSERT_TRUE(objcopy("-I binary -O srec --change-addresses 0x150003 b.bin b.s"));
  std::string sa;
  std::istringstream lines(test::read_bytes("a.s"));
  for (std::string line; std::getline(lines, line);) {
    // S7 needs no test here: a ends at 0x1100, within 16-bit addresses, so its termination is an
    // S9. getline strips only the LF, so a CR before it survives in the joined file.
    if (line.rfind("S5", 0) != 0 && line.rfind("S9", 0) != 0 && line.rfind("S8", 0) != 0) {
      sa += line + "\n";
    }
  }
  test::write_bytes("ab.s", sa + test::read_bytes("b.s"));
  ASSERT_EQ(read_into_binary(test::code::sformat, "ab.s"), 0);
  EXPECT_TRUE(test::read_bytes("got.bin") == image_of({{0x100, a}, {0x150003, b}}));
}

TEST(ObjcopyInterop, ObjcopyReadsBackWhatOurWritersProduce) {
  REQUIRE_OBJCOPY();
  struct Case {
    const char* name;
    int16_t code;
    const char* format;
    std::vector<Block> blocks;
  };
  const Case cases[] = {
      {"plain",
       test::code::ihex,
       "ihex",
       {{0, test::pattern(0x1234, 1)},
        {0x8003, test::pattern(0x2FD, 2)},
        {0xFFF0, test::pattern(0x10, 3)}}},
      {"segment",
       test::code::ihex_seg,
       "ihex",
       {{0, test::pattern(0x100, 1)},
        {0xFFF8, test::pattern(0x20, 2)},
        {0xF0000, test::pattern(0xFFFF, 3)}}},
      {"linear",
       test::code::ihex32,
       "ihex",
       {{0, test::pattern(0x777, 1)},
        {0x10FFF5, test::pattern(0x30, 2)},
        {0x180000, test::pattern(0x20001, 3)}}},
      {"S3",
       test::code::sformat,
       "srec",
       {{0, test::pattern(0x777, 1)},
        {0x10FFF5, test::pattern(0x30, 2)},
        {0x180000, test::pattern(0x20001, 3)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    test::write_bytes("src.hex", hex_of(c.blocks));
    TransferJob j;
    ASSERT_EQ(j.run(test::code::ihex32, "src.hex", c.code, "ours.txt"), 0);
    ASSERT_TRUE(j.alerts().empty());
    // The gap fill must match the FFh of image_of, as objcopy fills with 0 by default. Its binary
    // output also starts at the lowest address used, so the comparison relies on each case having
    // a block at address 0.
    ASSERT_TRUE(
        objcopy(std::string("-I ") + c.format + " -O binary --gap-fill 0xff ours.txt back.bin"))
        << test::read_bytes("objcopy.err");
    EXPECT_TRUE(test::read_bytes("back.bin") == image_of(c.blocks));
  }
}

}  // namespace
}  // namespace rw

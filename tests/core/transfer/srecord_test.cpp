// Motorola S-record reading and writing.
#include "core/transfer/media/formats/srecord.h"

#include <gtest/gtest.h>

#include "transfer_fixture.h"

namespace rw {
namespace {

using test::TempDir;
using test::TransferJob;

// Builds S-record text by hand and runs it, or small binary files, through whole transfer jobs to
// pin down the S-format reader and writer. This helper makes one record with a correct count and
// checksum and an LF end. Tests concatenate such records, or damage one, write them into a
// TempDir, and let TransferJob bind the media, open the files and transfer. They then check the
// return code, the output bytes, and the alerts and notes kept by the recording front end. The
// address width is passed apart from the type, so the caller must pair them: 2 with S1, 3 with S2,
// 4 with S3.
std::string srec(int type, uint32_t address, int width, const std::string& data) {
  char buf[8];
  std::string out = "S" + std::to_string(type);
  // The count covers the address, the data and the checksum byte itself. It is printed as two
  // digits, so with a 4-byte address more than 250 data bytes would wrap it.
  unsigned count = static_cast<unsigned>(data.size()) + static_cast<unsigned>(width) + 1;
  unsigned sum = count;
  auto hex2 = [&](unsigned v) {
    std::snprintf(buf, sizeof buf, "%02X", v & 0xFF);
    out += buf;
  };
  hex2(count);
  // The address goes out high byte first, and its bytes enter the sum along with the count and the
  // data.
  for (int i = width - 1; i >= 0; --i) {
    hex2(address >> (8 * i));
    sum += (address >> (8 * i)) & 0xFF;
  }
  for (char c : data) {
    hex2(static_cast<unsigned char>(c));
    sum += static_cast<unsigned char>(c);
  }
  // The checksum is the low byte of the complemented sum. For srec(1, 0x10, 2, "abc") the sum is
  // 06+10+61+62+63 = 13C hex, so C3 is printed and the record reads S1060010616263C3.
  hex2(~sum);
  return out + "\n";
}

TEST(Srecord, WriterExample) {
  TempDir dir;
  test::write_bytes("src.bin", "\x12\x34");
  TransferJob j;
  j.cx.job.ofst_wt = 0x1234;
  ASSERT_EQ(j.run(test::code::binary, "src.bin", test::code::sformat, "out.s"), 0);
  // The write offset becomes the record address. The S3 sum is 07+12+34+12+34 = 93 hex, whose
  // complement is 6C. Lines are joined by CR LF, but none follows the termination record.
  EXPECT_EQ(test::read_bytes("out.s"), "S0030000FC\r\nS3070000123412346C\r\nS70500000000FA");
}

TEST(Srecord, NoUnitsWritesOnlyTheTermination) {
  TempDir dir;
  test::write_bytes("src.bin", "");
  TransferJob j;
  ASSERT_EQ(j.run(test::code::binary, "src.bin", test::code::sformat, "out.s"), 0);
  // With an empty source even the S0 header is left out.
  EXPECT_EQ(test::read_bytes("out.s"), "S70500000000FA");
}

TEST(Srecord, ReaderTakesEachRecordsWidthAndSkipsHeaderAndCount) {
  struct Case {
    const char* name;
    std::string text;
  };
  // All four cases describe the same five bytes at 0x10. The FD of the first header and the FF of
  // its S5 record are not their correct checksums (FC and FB), so that case also shows that
  // skipped records are not checked. In the last case the "zz" inside the S9 record must not reach
  // the output.
  const Case cases[] = {
      {"S1 with S9", "S0030000FD\n" + srec(1, 0x10, 2, "abc") + "S5030001FF\n" +
                         srec(1, 0x13, 2, "de") + "S9030000FC\n"},
      {"S2 with S8", srec(2, 0x10, 3, "abc") + srec(2, 0x13, 3, "de") + srec(8, 0, 3, "")},
      {"S3 with S7, lower case, CR LF",
       "s0\r\n" + srec(3, 0x10, 4, "abcde") + "S70500000000fa\r\n"},
      {"S9 of count 05", srec(1, 0x10, 2, "abcde") + srec(9, 0x1234, 2, "zz")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string text = c.text;
    for (auto& ch : text) {
      // Only the hex digits A to F are lowered, so the S of each record keeps its case; the one
      // lower-case record letter is the "s0" written in the table.
      if (std::string(c.name).find("lower") != std::string::npos && ch >= 'A' && ch <= 'F') {
        ch = static_cast<char>(ch - 'A' + 'a');
      }
    }
    test::write_bytes("in.s", text);
    TransferJob j;
    ASSERT_EQ(j.run(test::code::sformat, "in.s", test::code::binary, "out.bin"), 0);
    // The data starts at 0x10 while the output starts at 0, so sixteen FF fill bytes come first.
    EXPECT_EQ(test::read_bytes("out.bin"), std::string(0x10, '\xFF') + "abcde");
    EXPECT_TRUE(j.alerts().empty());
  }
}

TEST(Srecord, UndefinedTypesAreReportedAndTheReaderGoesOn) {
  TempDir dir;
  test::write_bytes("in.s", "S4030000FC\n" + srec(1, 0, 2, "x") + "SX\n" + srec(9, 0, 2, ""));
  TransferJob j;
  ASSERT_EQ(j.run(test::code::sformat, "in.s", test::code::binary, "out.bin"), 0);
  // One alert for the S4 record and one for SX; the valid S1 record between them is still written
  // and the run still returns 0.
  EXPECT_EQ(j.alerts(), (std::vector<std::string>{"S format read error", "S format read error"}));
  EXPECT_EQ(test::read_bytes("out.bin"), "x");
}

TEST(Srecord, ChecksumAndReadErrorsStopTheTransfer) {
  struct Case {
    std::string text;
    std::vector<std::string> romwriter, tty;
  };
  std::string bad = srec(3, 0x20, 4, "ab");
  // The last character is the line feed, so size() - 2 is the low checksum digit. Choosing between
  // '0' and '1' guarantees a change: here the checksum 15 becomes 10.
  bad[bad.size() - 2] = bad[bad.size() - 2] == '0' ? '1' : '0';
  // The third text promises five bytes after the count but holds only two, so the record ends
  // early. The tty program's messages differ from romwriter's only by a trailing newline.
  const Case cases[] = {
      {bad + srec(7, 0, 4, ""),
       {"Check sum error  ", "Address = 20 "},
       {"Check sum error  \n", "Address = 20 \n"}},
      {srec(3, 0, 4, "ab"), {"File read error "}, {"File read error \n"}},  // no termination
      {"S3050000\n", {"File read error "}, {"File read error \n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    for (Program p : {Program::romwriter, Program::romwriter_tty}) {
      TempDir dir;
      test::write_bytes("in.s", c.text);
      TransferJob j(p);
      // A result of -1 comes from the transfer itself; the fixture returns -2 when binding or
      // opening fails, so the two cannot be confused.
      EXPECT_EQ(j.run(test::code::sformat, "in.s", test::code::binary, "out.bin"), -1);
      EXPECT_EQ(j.alerts(), p == Program::romwriter ? c.romwriter : c.tty);
    }
  }
}

// A file without its termination record (what srec_cat writes for S2 and S3
// records without an execution start address: the S5 count record last)
// says after which line it is missing and what to add; a line that is not
// a record is named and fails the run, blank lines do not.
TEST(Srecord, MissingTerminationAndLinesThatAreNotRecordsAreNamed) {
  TempDir dir;
  test::write_bytes("in.s", "S00600004844521B\n" + srec(3, 0, 4, "ab") + "S5030001FB\n\n");
  TransferJob j;
  EXPECT_EQ(j.run(test::code::sformat, "in.s", test::code::binary, "out.bin"), -1);
  ASSERT_EQ(j.fe.notes.size(), 2u);
  EXPECT_EQ(j.fe.notes[0], "in.s: line 4");
  EXPECT_EQ(j.fe.notes[1],
            "in.s: the end record is missing after line 3: the file ends without an S7, S8 or S9 "
            "record; add S70500000000FA (S3 records), S804000000FB (S2) or S9030000FC (S1) as its "
            "last line");

  test::write_bytes("in.s", srec(1, 0, 2, "x") + "\n  \n" + "1105000179AF\n" + srec(1, 1, 2, "y") +
                                srec(9, 0, 2, ""));
  TransferJob k;
  // The transfer still returns 0 and delivers both data bytes; the stray line shows up only in the
  // report, through its count and the failed flag.
  EXPECT_EQ(k.run(test::code::sformat, "in.s", test::code::binary, "out.bin"), 0);
  EXPECT_EQ(test::read_bytes("out.bin"), "xy");
  EXPECT_EQ(k.fe.notes[0],
            "in.s: line 4 is not a record (it does not begin with \"S\"): \"1105000179AF\"");
  EXPECT_EQ(k.cx.media.report.not_records, 1);
  EXPECT_TRUE(k.cx.media.report.failed);
}

TEST(Srecord, RoundTripOfASparseImageAboveOneMiB) {
  TempDir dir;
  std::string a = test::pattern(0x1234, 1), b = test::pattern(0x777, 2);
  std::string text = srec(3, 0x100000 - 0x10, 4, a.substr(0, 0x20));
  test::write_bytes("a.bin", a);
  test::write_bytes("b.bin", b);
  {
    TransferJob j;
    j.cx.job.ofst_wt = 0x10;
    ASSERT_EQ(j.run(test::code::binary, "a.bin", test::code::sformat, "a.s"), 0);
    TransferJob k;
    k.cx.job.ofst_wt = 0x180003;
    ASSERT_EQ(k.run(test::code::binary, "b.bin", test::code::sformat, "b.s"), 0);
  }
  std::string sa = test::read_bytes("a.s"), sb = test::read_bytes("b.s");
  // The reader must not meet a termination record before b's data, so a's is cut off. Hex digits
  // contain no S, so rfind can only hit a record start, and the CR LF before it stays to separate
  // the two parts.
  sa.erase(sa.rfind("S7"));  // join: a's records, then b's (its header is skipped)
  test::write_bytes("ab.s", sa + sb);
  TransferJob j;
  ASSERT_EQ(j.run(test::code::sformat, "ab.s", test::code::binary, "ab.bin"), 0);
  // The expected image is 0x10 fill bytes, then a up to 0x1244, then FF up to 0x180003, where b
  // begins.
  std::string want = std::string(0x10, '\xFF') + a;
  want.resize(0x180003, '\xFF');
  want += b;
  EXPECT_EQ(test::read_bytes("ab.bin"), want);
}

}  // namespace
}  // namespace rw

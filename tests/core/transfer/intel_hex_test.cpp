// Intel hex reading and writing in the three variants.
#include "core/transfer/media/formats/intel_hex.h"

#include <gtest/gtest.h>

#include "core/transfer/buffer_memory.h"
#include "support/line_status.h"
#include "transfer_fixture.h"

namespace rw {
namespace {

using test::TempDir;
using test::TransferJob;

// Writes `data` at sink address `at` through the write medium `code`.
std::string write_hex(int16_t code, int32_t at, const std::string& data,
                      Program p = Program::romwriter) {
  test::write_bytes("src.bin", data);
  TransferJob j(p);
  // The source bytes begin at address 0, so this offset alone decides the address of the first
  // record: with at = 12340h, source byte 0 is written for 12340h.
  j.cx.job.ofst_wt = at;
  // A failed expectation here does not stop the helper, so the caller's comparison still shows
  // what was written.
  EXPECT_EQ(j.run(test::code::binary, "src.bin", code, "out.hex"), 0);
  return test::read_bytes("out.hex");
}

// The sink address 12340h is split into the segment base 10000h, written as segment 1000h in a
// type 02 record, and the 16-bit offset 2340h in the data record. The checksum brings the sum of
// all bytes to zero modulo 100h: 02 + 23 + 40 + 00 + 12 + 34 = ABh, so the data record ends in 55.
TEST(IntelHex, SegmentVariantExampleOfThreeLines) {
  TempDir dir;
  EXPECT_EQ(write_hex(test::code::ihex_seg, 0x12340, "\x12\x34"),
            ":020000021000EC\r\n:02234000123455\r\n:00000001FF\r\n");
}

// The plain variant begins with its data, the segment variant first sets segment 0, and the linear
// variant sets both segment 0 and upper address 0 before the data. The address records are written
// even though a base of zero would change nothing, so output for address 0 is not a special case.
TEST(IntelHex, EachVariantStartsAsSpecifiedForAddressZero) {
  TempDir dir;
  EXPECT_EQ(write_hex(test::code::ihex, 0, "\x01"), ":0100000001FE\r\n:00000001FF\r\n");
  EXPECT_EQ(write_hex(test::code::ihex_seg, 0, "\x01"),
            ":020000020000FC\r\n:0100000001FE\r\n:00000001FF\r\n");
  EXPECT_EQ(write_hex(test::code::ihex32, 0, "\x01"),
            ":020000020000FC\r\n:020000040000FA\r\n:0100000001FE\r\n:00000001FF\r\n");
}

// The 20h bytes run from FFF0h to 1000Fh, so the first 16 fill the window up to FFFFh and the
// other 16 start the next one. At the crossing the writer repeats the pair of address records, now
// with upper address 0001, and the offset starts again at 0000. The first data record sums to 10 +
// FF + F0 + 16 * 55 = 74Fh, and its low byte 4Fh gives the checksum B1.
TEST(IntelHex, LinearVariantAcrossSixtyFourKiB) {
  TempDir dir;
  std::string data(0x20, '\x55');
  std::string out = write_hex(test::code::ihex32, 0xFFF0, data);
  EXPECT_EQ(out,
            ":020000020000FC\r\n:020000040000FA\r\n"
            ":10FFF00055555555555555555555555555555555B1\r\n"
            ":020000020000FC\r\n:020000040001F9\r\n"
            ":1000000055555555555555555555555555555555A0\r\n"
            ":00000001FF\r\n");
}

// The input goes to 10000h, 20000h and then back to 10010h. The writer must compare each address
// with the window it last announced, not just watch for the end of a window: if it looked for
// rising addresses only, the byte 33h would land in segment 2000h.
TEST(IntelHex, SegmentRecordsFollowTheWriteAddressBothWays) {
  TempDir dir;
  test::write_bytes("in.hex", ":020000040001F9\n" + test::ihex_record(0, 0, "\x11") +
                                  ":020000040002F8\n" + test::ihex_record(0, 0, "\x22") +
                                  ":020000040001F9\n" + test::ihex_record(0, 0x10, "\x33") +
                                  test::kIhexEnd);
  TransferJob j;
  ASSERT_EQ(j.run(test::code::ihex32, "in.hex", test::code::ihex_seg, "out.hex"), 0);
  EXPECT_EQ(test::read_bytes("out.hex"),
            ":020000021000EC\r\n:0100000011EE\r\n"
            ":020000022000DC\r\n:0100000022DD\r\n"
            ":020000021000EC\r\n:0100100033BC\r\n:00000001FF\r\n");
}

TEST(IntelHex, NoUnitsStillWritesTheEndRecord) {
  TempDir dir;
  test::write_bytes("src.bin", "abc");
  for (int16_t code : {test::code::ihex, test::code::ihex_seg, test::code::ihex32}) {
    TransferJob j;
    // With no units to move, no address records come out either: they go with the first data,
    // while the end record belongs to the end of the run and is written regardless.
    j.cx.job.total_ad_n = 0;
    ASSERT_EQ(j.run(test::code::binary, "src.bin", code, "out.hex"), 0);
    EXPECT_EQ(test::read_bytes("out.hex"), ":00000001FF\r\n");
  }
}

// A 16-bit record address reaches FFFFh, so of the 10010h source bytes the last 10h have no place
// in this variant. They are left out without failing the run, and the end record still closes the
// file. Reading the file back must give exactly the first 10000h bytes.
TEST(IntelHex, PlainVariantKeepsTheFirstSixtyFourKiB) {
  TempDir dir;
  std::string data = test::pattern(0x10010);
  std::string out = write_hex(test::code::ihex, 0, data);
  // 4096 records of 16 bytes (44 characters with CR LF) and the end record.
  EXPECT_EQ(out.size(), 4096u * 45u + 13u);
  EXPECT_EQ(out.substr(out.size() - 13), ":00000001FF\r\n");
  test::write_bytes("back.hex", out);
  TransferJob j;
  ASSERT_EQ(j.run(test::code::ihex, "back.hex", test::code::binary, "back.bin"), 0);
  EXPECT_EQ(test::read_bytes("back.bin"), data.substr(0, 0x10000));
  EXPECT_TRUE(j.alerts().empty());
}

// Text between the records is read over, but a line that is not a record
// may be one that lost its ":": each is named with its line, and the run
// fails. Blank lines and text after a record on its own line say nothing.
TEST(IntelHex, ReaderAcceptsLowerCaseLfOnlyNamesTextBetweenAndSkipsTypes3And5) {
  TempDir dir;
  test::write_bytes("in.hex",
                    "junk before\n"
                    ":0400000300001234b1\n"  // start segment address, wrong checksum: skipped
                    ":04000000deadbeefc4  trailing text\r\n"
                    "  ; comment\n"
                    "\n \t\n"
                    ":0400000500000000FF\n"  // start linear address, wrong checksum: skipped
                    ":02000400cafe32\n"
                    ":00000001ff\n"
                    ":0100000099zz\n");  // never read
  TransferJob j;
  // The run itself returns 0 and the data is complete. The doubt about lost records shows in the
  // notes and in the media report, so a caller that looks at the return value alone would miss it.
  ASSERT_EQ(j.run(test::code::ihex, "in.hex", test::code::binary, "out.bin"), 0);
  EXPECT_EQ(test::read_bytes("out.bin"), "\xDE\xAD\xBE\xEF\xCA\xFE");
  EXPECT_TRUE(j.alerts().empty());
  EXPECT_EQ(j.fe.notes,
            (std::vector<std::string>{
                "in.hex: line 1 is not a record (it does not begin with \":\"): \"junk before\"",
                "in.hex: line 4 is not a record (it does not begin with \":\"): \"; comment\"",
                "2 lines of the read file are not records: a record may be lost"}));
  EXPECT_EQ(j.cx.media.report.not_records, 2);
  EXPECT_TRUE(j.cx.media.report.failed);
}

// A byte order mark before the first record is not text.
TEST(IntelHex, AByteOrderMarkBeforeTheFirstRecordSaysNothing) {
  TempDir dir;
  test::write_bytes("in.hex", "\xEF\xBB\xBF" + test::ihex_record(0, 0, "\x42") + test::kIhexEnd);
  TransferJob j;
  ASSERT_EQ(j.run(test::code::ihex, "in.hex", test::code::binary, "out.bin"), 0);
  EXPECT_EQ(test::read_bytes("out.bin"), "\x42");
  // A line counted as not a record would show in both places, as a note with its text and as a
  // failed report, so both are checked.
  EXPECT_TRUE(j.fe.notes.empty());
  EXPECT_FALSE(j.cx.media.report.failed);
}

// Only the first lines that are not records are named; all are counted.
TEST(IntelHex, ManyLinesThatAreNotRecordsAreCountedAndTheFirstNamed) {
  TempDir dir;
  std::string text;
  for (int i = 0; i < 25; ++i) text += "x\n";
  test::write_bytes("in.hex", text + test::ihex_record(0, 0, "\x42") + test::kIhexEnd);
  TransferJob j;
  ASSERT_EQ(j.run(test::code::ihex, "in.hex", test::code::binary, "out.bin"), 0);
  EXPECT_EQ(test::read_bytes("out.bin"), "\x42");
  // Ten named lines and one closing line with the total make 11 notes. The cap keeps a long text
  // file from flooding the output, while the total still covers all 25 lines.
  ASSERT_EQ(j.fe.notes.size(), 11u);
  EXPECT_EQ(j.fe.notes[9], "in.hex: line 10 is not a record (it does not begin with \":\"): \"x\"");
  EXPECT_EQ(j.fe.notes[10], "25 lines of the read file are not records: a record may be lost");
}

// A record that breaks off is named by the line where it breaks off, not by
// the next one, wherever it breaks: in its length, address, type, data or
// checksum, in text mode and with LF-only lines. A file that ends without
// its end record says after which line it is missing.
TEST(IntelHex, ReadErrorsNameTheLineWhereTheRecordBreaksOff) {
  const std::string rec = test::ihex_record(0, 0x10, std::string(16, '\x5A'));  // 44 chars + LF
  const std::string whole = test::ihex_record(0, 0, "ab") + "\n";
  // The whole record has 1 mark, 8 header digits, 32 data digits and 2 checksum digits. Cut at 2
  // it ends inside the length, at 5 inside the address, at 8 inside the type, at 20 inside the
  // data, at 41 just before the checksum and at 42 between the checksum's two digits.
  for (std::size_t cut : std::vector<std::size_t>{2, 5, 8, 20, 41, 42}) {
    for (const char* end : {"\n", "\r\n"}) {
      SCOPED_TRACE(std::to_string(cut) + (end[0] == '\r' ? " CR LF" : " LF"));
      TempDir dir;
      test::write_bytes("in.hex", whole + rec.substr(0, cut) + end + rec + test::kIhexEnd);
      TransferJob j;
      EXPECT_EQ(j.run(test::code::ihex, "in.hex", test::code::binary, "out.bin"), -1);
      EXPECT_EQ(j.alerts(), std::vector<std::string>{"File read error"});
      EXPECT_EQ(j.fe.notes, std::vector<std::string>{"in.hex: line 3"});
    }
  }
  TempDir dir;
  test::write_bytes("in.hex", whole + rec + "\n  \n");
  TransferJob j;
  EXPECT_EQ(j.run(test::code::ihex, "in.hex", test::code::binary, "out.bin"), -1);
  ASSERT_EQ(j.fe.notes.size(), 2u);
  EXPECT_EQ(j.fe.notes[1],
            "in.hex: the end record is missing after line 3: the file ends without its end record; "
            "add :00000001FF as its last line");
}

TEST(IntelHex, WindowDropsBytesBelowTopAndBeyondTheTotalButReadsToTheEnd) {
  TempDir dir;
  std::string data = test::pattern(0x40);
  std::string hex;
  for (unsigned at = 0; at < 0x40; at += 0x10)
    hex += test::ihex_record(0, at, data.substr(at, 0x10));
  test::write_bytes("in.hex", hex + test::kIhexEnd);
  TransferJob j;
  // The window is 18h to 27h, so it cuts two records: the second half of the one at 10h and the
  // first half of the one at 20h are kept. The output starts with the byte from 18h at file
  // position 0.
  j.cx.job.top_adrs = 0x18;
  j.cx.job.total_ad_n = 0x10;
  ASSERT_EQ(j.run(test::code::ihex, "in.hex", test::code::binary, "out.bin"), 0);
  EXPECT_EQ(test::read_bytes("out.bin"), data.substr(0x18, 0x10));
}

TEST(IntelHex, LongRecordsArriveWholeInTheRightPlaces) {
  TempDir dir;
  // 255 is the largest count that the one length byte of a record can hold, so six such records
  // test the reader at its limit. The lengths also put the record starts at addresses that are not
  // multiples of 16.
  std::string data = test::pattern(255 * 6, 3);
  std::string hex;
  for (unsigned at = 0; at < data.size(); at += 255)
    hex += test::ihex_record(0, at + 5, data.substr(at, 255));
  test::write_bytes("in.hex", hex + test::kIhexEnd);
  TransferJob j;
  j.cx.job.top_adrs = 3;  // the first record loses nothing, starts at source address 2
  ASSERT_EQ(j.run(test::code::ihex, "in.hex", test::code::binary, "out.bin"), 0);
  // The first record is for address 5 and the window starts at 3, so its data begins at output
  // position 2. Positions 0 and 1 are covered by no record and come out as FFh.
  EXPECT_EQ(test::read_bytes("out.bin"), std::string(2, '\xFF') + data);
}

// One faulty input text with the alerts expected from each program. The two programs say the same
// but end their lines differently, so both lists are written out in full.
struct ChecksumCase {
  const char* name;
  std::string text;
  std::vector<std::string> romwriter;
  std::vector<std::string> tty;
};

// In the data case the bytes before the checksum sum to 02 + 10 + 12 + 34 = 58h, and the record
// ends in 0A where A8 would bring the sum to zero. The segment case likewise shows 02 + 02 + 10 =
// 14h. In the linear case the expected sum takes in the checksum byte too: 07h + F8h = FFh. The
// address shown is the record's own address field, so it is 0 for both kinds of address record.
TEST(IntelHex, ChecksumErrorsStopTheTransferWithTheirMessages) {
  const ChecksumCase cases[] = {
      {"data",
       test::ihex_record(0, 0, "\x01") + ":0200100012340A\n" + test::kIhexEnd,
       {"case 8", "Check sum error  ", "Address = 10 ", "sum =  58 ends =  a"},
       {"case 8 \n", "Check sum error \n", "Address = 10 \n", "sum =  58 ends =  a \n"}},
      {"segment",
       ":020000021000ED\n" + test::kIhexEnd,
       {"case 11", "Check sum error  ", "Address = 0 ", "sum =  14 ends = ed"},
       {"case 11 \n", "Check sum error \n", "Address = 0 \n", "sum =  14 ends = ed \n"}},
      {"linear",
       ":020000040001F8\n" + test::kIhexEnd,
       {"case 14", "Check sum error  ", "Address = 0 ", "sum =  ff ends = f8"},
       {"case 14 \n", "Check sum error \n", "Address = 0 \n", "sum =  ff ends = f8 \n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    test::write_bytes("in.hex", c.text);
    for (Program p : {Program::romwriter, Program::romwriter_tty}) {
      TransferJob j(p);
      EXPECT_EQ(j.run(test::code::ihex32, "in.hex", test::code::binary, "out.bin"), -1);
      EXPECT_EQ(j.alerts(), p == Program::romwriter ? c.romwriter : c.tty);
    }
  }
}

// Each file is the same record behind a different number of blank lines, in three forms: intact,
// with a wrong checksum and with a character that is no digit. The result must not depend on where
// the buffer ends, neither for the data nor for the kind of error.
TEST(IntelHex, RecordsAcrossTheFileBufferBoundaryReadAlike) {
  // Blank text moves the records so that one of them is split by the end of
  // the reader's 64 KiB buffer.
  const std::string good = test::ihex_record(0, 0x20, "\x01\x02\x03\x04\x05\x06\x07\x08");
  std::string bad = good;
  // The last character is the line end, so this changes the low checksum digit. It stays a valid
  // digit, which makes the failure a checksum error and not a digit error.
  bad[bad.size() - 2] = bad[bad.size() - 2] == '0' ? '1' : '0';
  std::string digit = good;
  // Data digits start at index 9, so index 12 is the low digit of the second data byte.
  digit[12] = 'x';
  // A lead of 65536 - 7 leaves the mark, length and address in the first buffer and puts the type
  // in the next. With 65536 - 20 the first buffer ends after 11 data digits, between the two
  // digits of the sixth byte.
  for (std::size_t lead : {std::size_t{0}, std::size_t{65536 - 7}, std::size_t{65536 - 20}}) {
    SCOPED_TRACE(lead);
    TempDir dir;
    std::string pad(lead, '\n');
    test::write_bytes("good.hex", pad + good + test::kIhexEnd);
    test::write_bytes("bad.hex", pad + bad + test::kIhexEnd);
    test::write_bytes("digit.hex", pad + digit + test::kIhexEnd);
    TransferJob j;
    ASSERT_EQ(j.run(test::code::ihex, "good.hex", test::code::binary, "out.bin"), 0);
    EXPECT_EQ(test::read_bytes("out.bin"),
              std::string(0x20, '\xFF') + "\x01\x02\x03\x04\x05\x06\x07\x08");
    TransferJob k;
    EXPECT_EQ(k.run(test::code::ihex, "bad.hex", test::code::binary, "out.bin"), -1);
    auto alerts = k.alerts();
    ASSERT_EQ(alerts.size(), 4u);
    // A checksum error gives four alerts, and the third holds the address. It must still be right
    // when the address was read from the buffer before.
    EXPECT_EQ(alerts[2], "Address = 20 ");
    TransferJob m;
    EXPECT_EQ(m.run(test::code::ihex, "digit.hex", test::code::binary, "out.bin"), -1);
    EXPECT_EQ(m.alerts(), std::vector<std::string>{"File read error"});
  }
}

// All four texts end in the one general read error, without the checksum messages. A 1Ah character
// counts as the end of the file, so the end record behind it is not seen and is missing just as in
// the first case.
TEST(IntelHex, MissingEndRecordOrBadDigitsAreReadErrors) {
  const std::string cases[] = {
      test::ihex_record(0, 0, "ab"),                            // no end record
      test::ihex_record(0, 0, "ab") + ":0200000041\n42BD\n",    // line end inside a record
      test::ihex_record(0, 0, "ab") + "\x1A" + test::kIhexEnd,  // 1Ah ends the file
      ":02000000GG00FE\n" + test::kIhexEnd,
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    TempDir dir;
    test::write_bytes("in.hex", text);
    TransferJob j;
    EXPECT_EQ(j.run(test::code::ihex, "in.hex", test::code::binary, "out.bin"), -1);
    EXPECT_EQ(j.alerts(), std::vector<std::string>{"File read error"});
  }
}

TEST(IntelHex, UndefinedRecordTypeIsReportedAndSkipped) {
  TempDir dir;
  // The bytes of the type 06 record sum to 01 + 06 + 99 = A0h, which FF does not bring to zero,
  // yet the only alert is the one about the type: its checksum is not judged. Reading goes on with
  // the next record and the run still succeeds.
  test::write_bytes("in.hex", ":0100000699FF\n" + test::ihex_record(0, 0, "\x42") + test::kIhexEnd);
  TransferJob j(Program::romwriter_tty);
  ASSERT_EQ(j.run(test::code::ihex, "in.hex", test::code::binary, "out.bin"), 0);
  EXPECT_EQ(j.alerts(), std::vector<std::string>{"Intel hex read error\n"});
  EXPECT_EQ(test::read_bytes("out.bin"), "\x42");
}

TEST(FileWriters, WriteErrorEndsTheRunWithFileWriteError) {
  // This Linux device opens like any file and fails each write for lack of space, so the error
  // shows when buffered output is handed to the system. Elsewhere the test is skipped.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TempDir dir;
  test::write_bytes("src.bin", test::pattern(0x20000));
  for (int16_t code : {test::code::binary, test::code::sformat, test::code::ihex32}) {
    SCOPED_TRACE(code);
    for (Program p : {Program::romwriter, Program::romwriter_tty}) {
      TransferJob j(p);
      // The run ends through the final call, as at the end of the source.
      ASSERT_EQ(j.run(test::code::binary, "src.bin", code, "/dev/full"), 0);
      auto alerts = j.alerts();
      ASSERT_FALSE(alerts.empty());
      for (const auto& a : alerts) {
        EXPECT_EQ(a, p == Program::romwriter ? "File write error" : "File write error \n");
      }
      // The linear output alone would need 8192 data records for 20000h bytes, so this limit shows
      // that the writers do not go on raising an alert for every record after the first failure.
      EXPECT_LE(alerts.size(), 20u);
    }
  }
}

TEST(IntelHex, PlainVariantRefusesASecondWindow) {
  TempDir dir;
  test::write_bytes("src.bin", test::pattern(0x10020));
  // The steps of a run are done one by one here because the limit has to be changed after the
  // write medium is bound, which sets it to FFFFh, and before the transfer uses it.
  TransferJob j(Program::romwriter_tty);
  j.cx.job.read_fmt = j.c(test::code::binary);
  j.cx.job.write_fmt = j.c(test::code::ihex);
  j.cx.job.read_name = "src.bin";
  j.cx.job.write_name = "out.hex";
  ASSERT_EQ(bind_read_medium(j.cx, j.cx.job.read_fmt), 0);
  ASSERT_EQ(bind_write_medium(j.cx, j.cx.job.write_fmt), 0);
  j.cx.job.Maxad1b_wt = 0x1FFFF;  // more than this variant can address
  ASSERT_EQ(open_read_file(j.cx), 0);
  ASSERT_EQ(open_write_file(j.cx), 0);
  EXPECT_EQ(transfer(j.cx), -1);
  // Closing comes before the output is read back, since written text may still be waiting in the
  // buffer.
  close_job_files(j.cx);
  // Once per block of the reader call in which the window was left.
  EXPECT_EQ(j.alerts(), std::vector<std::string>(2, "Intel hex type error \n"));
  EXPECT_EQ(j.cx.job.err_count, 100);
  EXPECT_EQ(test::line_status(j.cx), 0);
  std::string out = test::read_bytes("out.hex");
  // Each record of 16 bytes takes 45 characters: 1 mark, 8 header digits, 32 data digits, 2
  // checksum digits, CR and LF. 10000h / 16 gives 4096 of them, and the 20h bytes beyond FFFFh add
  // nothing.
  EXPECT_EQ(out.size(), 4096u * 45u);  // the first window only, no end record
}

}  // namespace
}  // namespace rw

// The buffer verifier, the difference report and the hex dump.
#include "core/transfer/media/formats/verify_dump.h"

#include <gtest/gtest.h>

#include "core/base/text/strf.h"
#include "core/transfer/buffer_memory.h"
#include "support/line_status.h"
#include "transfer_fixture.h"

namespace rw {
namespace {

using test::TempDir;
using test::TransferJob;

// A job whose buffer holds `image`; the file in.bin holds `file`.
struct VerifyJob : TransferJob {
  // The base constructor has already set alignment A and a zero write offset, so tests change
  // those fields after construction. The file goes to the working directory, so a TempDir must
  // exist before the job.
  VerifyJob(Program p, const std::string& image, const std::string& file) : TransferJob(p) {
    cx.job.mem_size = 0x10000;
    // EXPECT is used because ASSERT returns from the function, which a constructor does not allow;
    // a failed allocation is therefore reported but does not stop the test.
    EXPECT_EQ(buffer_alloc(cx), 0);
    // The EE fill makes bytes that no image or transfer has touched recognisable.
    for (int32_t a = 0; a < 0x10000; ++a) cx.buffer.put(a, 0xEE);
    for (std::size_t a = 0; a < image.size(); ++a) cx.buffer.put(static_cast<int32_t>(a), image[a]);
    test::write_bytes("in.bin", file);
  }
  // The verify medium compares against the buffer, so no write file name is needed.
  int verify() { return run(test::code::binary, "in.bin", test::code::memory_verify, ""); }
};

TEST(Verify, OneDifferenceIsReportedAndTheTransferCompletes) {
  TempDir dir;
  std::string data = test::pattern(0x40);
  std::string image = data;
  image[0x23] = '\xFF';
  data[0x23] = '\x12';
  VerifyJob j(Program::romwriter, image, data.substr(0, 0x30));
  j.cx.job.ofst_wt = 0x100;
  j.cx.job.total_ad_n = 0x30;
  // The constructor put the image at address 0, but the offset makes the verifier look at 0x100
  // onwards, so the matching data is placed there and a single byte at 0x123 is then spoiled.
  for (int32_t a = 0; a < 0x30; ++a) j.cx.buffer.put(0x100 + a, data[static_cast<std::size_t>(a)]);
  j.cx.buffer.put(0x123, 0xFF);
  EXPECT_EQ(j.verify(), 0);
  EXPECT_EQ(j.cx.job.err_count, 1);
  // One difference gives three alerts. The read address is relative to the file (23) and the
  // memory address includes the offset (123); both are printed in hex.
  EXPECT_EQ(j.alerts(),
            (std::vector<std::string>{"Verify error(Memory) ", "  Read_f_ad = 23 data = 12 ",
                                      "  Memory_adrs = 123 data = ff "}));
}

TEST(Verify, SecondDifferenceStopsAfterTheQueuedBlocksAreCompared) {
  TempDir dir;
  std::string data = test::pattern(0x40);
  std::string image = data;
  image[2] = static_cast<char>(~image[2]);
  image[5] = static_cast<char>(~image[5]);
  image[9] = static_cast<char>(~image[9]);        // same block: still compared
  image[0x15] = static_cast<char>(~image[0x15]);  // the next block of the same reader call
  image[0x25] = static_cast<char>(~image[0x25]);  // beyond the first reader call: never reached
  VerifyJob j(Program::romwriter, image, data);
  EXPECT_EQ(j.verify(), -1);
  // The differences at 2, 5, 9 and 0x15 are counted and the one at 0x25 is not. At three alerts
  // each, those four make the twelve expected below.
  EXPECT_EQ(j.cx.job.err_count, 4);
  EXPECT_EQ(j.alerts().size(), 12u);
}

TEST(Verify, TtyPrintsThreeDifferencesButCountsAll) {
  TempDir dir;
  std::string data = test::pattern(0x10);
  std::string image = data;
  for (std::size_t a : {1u, 3u, 5u, 7u, 9u}) image[a] = static_cast<char>(~image[a]);
  VerifyJob j(Program::romwriter_tty, image, data);
  EXPECT_EQ(j.verify(), -1);
  // The error count goes on to five although only three are printed. Here a difference is one
  // alert line, where romwriter posts three.
  EXPECT_EQ(j.cx.job.err_count, 5);
  EXPECT_EQ(test::line_status(j.cx), 0);
  auto alerts = j.alerts();
  ASSERT_EQ(alerts.size(), 3u);
  // The casts matter because a negative char would be widened to int and %x would print it with
  // leading f digits.
  EXPECT_EQ(alerts[0],
            strf("Verify error(Memory)   Read_f_ad = 1 data = %x   Memory_adrs = 1 data = %x \n",
                 static_cast<unsigned char>(data[1]), static_cast<unsigned char>(image[1])));
}

TEST(Verify, HolesAreNeverCompared) {
  TempDir dir;
  std::string data = test::pattern(0x20);
  std::string image(0x40, '\0');
  // Alignment H1 sends source byte a to write address 2a+1. The even addresses have no source
  // byte, so the zeros there must not count as errors.
  for (std::size_t a = 0; a < 0x20; ++a) image[2 * a + 1] = data[a];  // even bytes differ
  VerifyJob j(Program::romwriter, image, data);
  test::set_alignment_fields(j.cx.job, test::kAlignH1);
  EXPECT_EQ(j.verify(), 0);
  EXPECT_EQ(j.cx.job.err_count, 0);
  EXPECT_TRUE(j.alerts().empty());
}

TEST(Verify, ReportOfAnAddressNoSourceByteFeedsNamesTheMap) {
  TempDir dir;
  VerifyJob j(Program::romwriter, "", "");
  test::set_alignment_fields(j.cx.job, test::kAlignH1);
  TransferState ts;
  // verify_err is called without a transfer, so the test supplies the run state itself.
  j.cx.media.run = &ts;
  // Address 4 is even, and under H1 the even byte of each two-byte element is a hole, which brings
  // the extra alignment message ahead of the usual three.
  ts.wt_adrs = 4;
  verify_err(j.cx, "Rom", 0x12, 0x34);
  // ts is declared after j and so is destroyed first; clearing the pointer keeps the context from
  // referring to a dead object.
  j.cx.media.run = nullptr;
  EXPECT_EQ(j.alerts(),
            (std::vector<std::string>{"error in Rom_fmt_ck(almnt) ", "Verify error(Rom) ",
                                      "  Read_f_ad = 1 data = 12 ", "  Rom_adrs = 4 data = 34 "}));
}

TEST(MemoryWriter, HolesLeaveTheBufferAndTwoHalvesMakeTheWordImage) {
  TempDir dir;
  VerifyJob j(Program::romwriter, "", "");
  test::write_bytes("even.bin", "\x01\x03\x05");
  test::write_bytes("odd.bin", "\x02\x04\x06");
  test::set_alignment_fields(j.cx.job, test::kAlignH0);
  ASSERT_EQ(j.run(test::code::binary, "even.bin", test::code::memory, ""), 0);
  // The same job runs again, so the buffer keeps the first half. H0 filled addresses 0, 2 and 4,
  // and H1 now fills 1, 3 and 5 without disturbing them; 6 and 7 keep the EE fill.
  test::set_alignment_fields(j.cx.job, test::kAlignH1);
  ASSERT_EQ(j.run(test::code::binary, "odd.bin", test::code::memory, ""), 0);
  std::string got;
  for (int32_t a = 0; a < 8; ++a) got.push_back(static_cast<char>(j.cx.buffer.get(a)));
  EXPECT_EQ(got, std::string("\x01\x02\x03\x04\x05\x06\xEE\xEE", 8));
}

TEST(HexDump, LinesFollowTheBlocksOfTheWriteAddress) {
  TempDir dir;
  std::string data(0x20, '\0');
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i);
  test::write_bytes("in.bin", data);
  for (Program p : {Program::romwriter, Program::romwriter_tty}) {
    TransferJob j(p);
    // Starting at 8, the 0x20 bytes cover addresses 8 to 0x27. The first line is cut short at the
    // 0x10 boundary with 8 bytes, the second holds 16 and the last the remaining 8.
    j.cx.job.ofst_wt = 8;
    ASSERT_EQ(j.run(test::code::binary, "in.bin", test::code::hexdump, ""), 0);
    EXPECT_EQ(j.console.out,
              "AD:     8   0  1  2  3  4  5  6  7 \n"
              "AD:    10   8  9  a  b  c  d  e  f 10 11 12 13 14 15 16 17 \n"
              "AD:    20  18 19 1a 1b 1c 1d 1e 1f \n");
  }
}

}  // namespace
}  // namespace rw

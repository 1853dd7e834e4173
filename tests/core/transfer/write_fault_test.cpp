// A write file on a full disk, for every file writer: the run still ends by
// the writer's end-of-data with the final call, every message is the
// format's "File write error", and romwriter_tty's status does not claim a
// completed copy (0, as after a stopped run; 5 is a completed one).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/state/media_file.h"
#include "support/line_status.h"
#include "transfer_fixture.h"

namespace rw {
namespace {

using test::TempDir;
using test::TransferJob;

struct WriterCase {
  int16_t code;
  const char* name;
};

TEST(WriteFault, FullDiskIsReportedByEveryFileWriterAndNeverReadsAsSuccess) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const std::vector<WriterCase> writers = {{test::code::binary, "binary"},
                                           {test::code::sformat, "S format"},
                                           {test::code::ihex, "Intel hex"},
                                           {test::code::ihex_seg, "segment Intel hex"},
                                           {test::code::ihex32, "Intel hex 32"}};
  TempDir dir;
  // Below and above the file buffer: the failure comes at the final flush or
  // in the middle of the run.
  for (std::size_t size : {std::size_t{0x100}, std::size_t{0x30000}}) {
    test::write_bytes("src.bin", test::pattern(size));
    for (const auto& w : writers) {
      SCOPED_TRACE(std::string(w.name) + ", " + std::to_string(size) + " bytes");
      TransferJob j(Program::romwriter_tty);
      if (w.code == test::code::ihex) j.cx.job.total_ad_n = 0x10000;
      j.cx.job.exit_code = 3;
      j.cx.outcome = Outcome{};
      EXPECT_EQ(j.run(test::code::binary, "src.bin", w.code, "/dev/full"), 0);
      const auto alerts = j.alerts();
      ASSERT_FALSE(alerts.empty());
      for (const auto& a : alerts) EXPECT_EQ(a, "File write error \n");
      EXPECT_NE(test::line_status(j.cx), 5);

      TransferJob full(Program::romwriter);
      EXPECT_EQ(full.run(test::code::binary, "src.bin", w.code, "/dev/full"), 0);
      ASSERT_FALSE(full.alerts().empty());
      for (const auto& a : full.alerts()) EXPECT_EQ(a, "File write error");
    }
  }
  EXPECT_EQ(test::read_bytes("src.bin"), test::pattern(0x30000));
}

TEST(WriteFault, AWriteFileThatWorksStillGivesTheCompletedStatus) {
  TempDir dir;
  test::write_bytes("src.bin", test::pattern(0x300));
  for (int16_t code : {test::code::binary, test::code::sformat, test::code::ihex32}) {
    TransferJob j(Program::romwriter_tty);
    j.cx.job.exit_code = 3;
    j.cx.outcome = Outcome{};
    EXPECT_EQ(j.run(test::code::binary, "src.bin", code, "out.dat"), 0);
    EXPECT_EQ(test::line_status(j.cx), 5) << code;
    EXPECT_TRUE(j.alerts().empty());
  }
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// The data bytes of the whole S3 records (line end included) in text.
int64_t s3_data_in(const std::string& text) {
  int64_t n = 0;
  for (std::size_t p = 0; (p = text.find("S3", p)) != std::string::npos; p += 2) {
    const std::size_t end = text.find("\r\n", p);
    if (end == std::string::npos) break;
    n += std::stoi(text.substr(p + 2, 2), nullptr, 16) - 5;
  }
  return n;
}

// A file that fails: the summary counts only what the file holds, never the
// units its writer took into the buffer that did not reach it.
TEST(WriteFault, TheReportCountsOnlyTheDataThatReachedTheFile) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TempDir dir;
  // Four blocks of the write file's buffer.
  test::write_bytes("src.bin", test::pattern(4 * MediaFile::kWriteBufferSize));
  for (int16_t code : {test::code::binary, test::code::sformat, test::code::ihex32}) {
    SCOPED_TRACE(code);
    TransferJob j;
    EXPECT_EQ(j.run(test::code::binary, "src.bin", code, "/dev/full"), 0);
    EXPECT_EQ(j.cx.media.report.data_bytes, 0);
    EXPECT_EQ(j.cx.media.report.sums.crc32(), DataChecksums{}.crc32());
  }

  // A file that stops growing at a block and a half: the first block reaches it.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = MediaFile::kWriteBufferSize * 3 / 2;
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  TransferJob bin;
  const int bin_result = bin.run(test::code::binary, "src.bin", test::code::binary, "out.bin");
  TransferJob srec;
  const int srec_result = srec.run(test::code::binary, "src.bin", test::code::sformat, "out.s");
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(bin_result, 0);
  EXPECT_EQ(srec_result, 0);

  const TransferReport& rb = bin.cx.media.report;
  // The run stopped: the file was never put in place, what reached the disk is kept beside it.
  EXPECT_FALSE(std::filesystem::exists("out.bin"));
  const std::string file = test::read_bytes("out.bin.partial");
  ASSERT_EQ(file.size(), MediaFile::kWriteBufferSize * 3 / 2);
  EXPECT_GE(rb.data_bytes, static_cast<int64_t>(MediaFile::kWriteBufferSize));  // the first block
  ASSERT_LE(rb.data_bytes, static_cast<int64_t>(file.size()));
  DataChecksums held;
  held.add(reinterpret_cast<const uint8_t*>(file.data()), static_cast<std::size_t>(rb.data_bytes));
  EXPECT_EQ(rb.sums.crc32(), held.crc32());
  EXPECT_EQ(rb.sink_high, rb.data_bytes - 1);

  const TransferReport& rs = srec.cx.media.report;
  EXPECT_GT(rs.data_bytes, 0);
  EXPECT_LE(rs.data_bytes, s3_data_in(test::read_bytes("out.s.partial")));
}

}  // namespace
}  // namespace rw

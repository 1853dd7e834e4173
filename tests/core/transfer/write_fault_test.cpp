// A write file on a full disk, for every file writer: the run still ends by
// the writer's end-of-data with the final call, every message is the
// format's "File write error", and romwriter_tty's status does not claim a
// completed copy (0, as after a stopped run; 5 is a completed one).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
      EXPECT_EQ(j.run(test::code::binary, "src.bin", w.code, "/dev/full"), 0);
      const auto alerts = j.alerts();
      ASSERT_FALSE(alerts.empty());
      for (const auto& a : alerts) EXPECT_EQ(a, "File write error \n");
      EXPECT_NE(j.cx.job.exit_code, 5);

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
    EXPECT_EQ(j.run(test::code::binary, "src.bin", code, "out.dat"), 0);
    EXPECT_EQ(j.cx.job.exit_code, 5) << code;
    EXPECT_TRUE(j.alerts().empty());
  }
}

}  // namespace
}  // namespace rw

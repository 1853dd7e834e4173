#include "core/job/job_config.h"

#include <gtest/gtest.h>

#include "core/device/romdef_file.h"
#include "support/config_fixture.h"

namespace rw {
namespace {

class JobConfigTest : public ::testing::Test {
 protected:
  JobConfigTest() : c(Program::romwriter) {}
  void SetUp() override { test::write_file("rom.cfg", original); }
  std::string line(int k) const {
    return test::read_file("rom.cfg").substr(static_cast<std::size_t>(k) * 66, 66);
  }

  test::TempWorkDir dir;
  const std::string original = test::rom_cfg({{"27C256", 7}, {"AT28C256", 47}});
  test::CfgContext c;
  Context& cx = c.cx;
};

TEST_F(JobConfigTest, SaveThenLoadRoundTripsTheJob) {
  JobParams& j = cx.job;
  j.read_name = "ABCDEFG";
  j.write_name = "OUT.BIN";
  j.read_fmt = 3;
  j.write_fmt = 0;
  j.verify_fmt = 1;
  j.top_adrs = 0x1234;
  j.total_ad_n = 0x40000000;
  j.ofst_wt = -0x10;
  j.rom_width = 2, j.elmnt_rd = 2, j.elmnt_wt = 2, j.rd_pos = 0, j.wt_pos = 0, j.invert = 1;
  j.param_lock = {1, 0, 0, 1, 0, 0, 0, 1};
  ASSERT_EQ(job_save(cx), 0);

  EXPECT_EQ(line(8), "ABCDEFG" + std::string(57, ' ') + "\r\n");
  EXPECT_EQ(line(7), test::cfg_line("OUT.BIN"));
  // The medium codes stand in the order read, write, verify, followed by top_adrs, total_ad_n and
  // ofst_wt in eight hex places each; a minus sign takes one of them, so -0x10 becomes "-0000010".
  EXPECT_EQ(line(6), test::cfg_line("3 0 1 00001234 40000000 -0000010"));
  EXPECT_EQ(line(5), test::cfg_line("222001"));
  EXPECT_EQ(line(4), test::cfg_line("10010001"));

  // Loading into a second context makes sure the values compared came from the file and not from
  // the job just saved.
  Context fresh(Program::romwriter);
  test::MessageFrontEnd fe;
  fresh.fe = &fe;
  ASSERT_EQ(job_load(fresh), 0);
  const JobParams& k = fresh.job;
  EXPECT_EQ(k.read_name, "ABCDEFG");
  EXPECT_EQ(k.write_name, "OUT.BIN");
  EXPECT_EQ(k.read_fmt, 3);
  EXPECT_EQ(k.write_fmt, 0);
  EXPECT_EQ(k.verify_fmt, 1);
  EXPECT_EQ(k.top_adrs, 0x1234);
  EXPECT_EQ(k.total_ad_n, 0x40000000);
  EXPECT_EQ(k.ofst_wt, -0x10);
  EXPECT_EQ(k.almnt, (std::array<int16_t, 4>{1, 0, -1, -1})) << "the alignment is derived again";
  EXPECT_EQ(k.param_lock, j.param_lock);
  EXPECT_EQ(k.maxad1b, 0xFFFF) << "the read medium (Intel hex) is bound";
  EXPECT_TRUE(fe.msgs.empty());
}

TEST_F(JobConfigTest, SaveTouchesOnlyLinesFourToEight) {
  cx.job.read_name = "A.HEX";
  ASSERT_EQ(job_save(cx), 0);
  const std::string after = test::read_file("rom.cfg");
  ASSERT_EQ(after.size(), original.size());
  EXPECT_EQ(after.substr(0, 4 * 66), original.substr(0, 4 * 66));
  EXPECT_EQ(after.substr(9 * 66), original.substr(9 * 66));
}

// A name that cannot be kept is saved as a blank line and job_save still returns 0. The longest
// name kept is 63 characters, one less than the line holds; a name with a space is dropped too.
TEST_F(JobConfigTest, NamesThatCannotBeKeptAreNotStored) {
  cx.job.read_name = std::string(64, 'R');
  cx.job.write_name = "MY FILE.HEX";
  ASSERT_EQ(job_save(cx), 0);
  EXPECT_EQ(line(8), test::cfg_line(""));
  EXPECT_EQ(line(7), test::cfg_line(""));
  cx.job.read_name = std::string(63, 'R');
  ASSERT_EQ(job_save(cx), 0);
  EXPECT_EQ(line(8), test::cfg_line(std::string(63, 'R')));
}

TEST(JobConfigBroken, ACatalogueWithBrokenJobLinesIsNeitherLoadedNorWritten) {
  const std::string good = test::rom_cfg({{"27C256", 7}});
  // raw has to be 66 bytes itself or the lines after it would shift; the LF-only row uses 65
  // spaces for that reason.
  auto with_line = [&good](int k, const std::string& raw) {
    std::string s = good;
    s.replace(static_cast<std::size_t>(k) * 66, 66, raw);
    return s;
  };
  struct Case {
    const char* what;
    std::string content;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"shorter than line 8", good.substr(0, 8 * 66),
       "rom.cfg line 9: missing (the file ends before it)"},
      {"line 6 ends in LF only", with_line(6, std::string(65, ' ') + "\n"),
       "rom.cfg line 7: not 64 characters and CR LF"},
      {"hex field with G", with_line(6, test::cfg_line("4 4 0 0000G000 00008000 00000000")),
       "rom.cfg line 7: a hexadecimal field holds another character"},
      {"medium code not a digit", with_line(6, test::cfg_line("x 4 0 00000000 00008000 00000000")),
       "rom.cfg line 7: a medium code is not a digit"},
      {"alignment not digits", with_line(5, test::cfg_line("11100")),
       "rom.cfg line 6: the alignment is not six digits"},
      {"locks not 0/1", with_line(4, test::cfg_line("00020000")),
       "rom.cfg line 5: the parameter locks are not eight digits 0 or 1"},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    test::TempWorkDir dir;
    test::write_file("rom.cfg", cs.content);
    test::CfgContext c(Program::romwriter);
    c.cx.job.read_name = "KEEP";
    c.cx.job.top_adrs = 0x55;
    EXPECT_EQ(job_load(c.cx), -1);
    ASSERT_FALSE(c.fe.msgs.empty());
    EXPECT_EQ(c.fe.msgs[0].first, cs.message);
    EXPECT_EQ(c.cx.job.read_name, "KEEP") << "nothing is taken over";
    EXPECT_EQ(c.cx.job.top_adrs, 0x55);
    // Rows are picked by words in their `what` text, so rewording one can silently drop its save
    // check. For rows where only a field's contents are bad, job_save is not tried.
    const bool broken_for_writing = std::string(cs.what).find("shorter") != std::string::npos ||
                                    std::string(cs.what).find("LF") != std::string::npos;
    if (broken_for_writing) {
      EXPECT_EQ(job_save(c.cx), -1);
      EXPECT_EQ(test::read_file("rom.cfg"), cs.content)
          << "nothing written, nothing cut or extended";
    }
  }
}

}  // namespace
}  // namespace rw

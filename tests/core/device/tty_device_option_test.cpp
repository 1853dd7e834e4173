// romwriter_tty started in the example workspace: -R finds every part of
// the bundled catalogue and refuses a name it does not hold.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "core/device/romdef_file.h"
#include "core/device/romdef_record.h"
#include "support/config_fixture.h"

namespace rw {
namespace {

// A status of -1 means that the program could not be started or did not exit normally, for example
// after a signal.
struct TtyRun {
  std::string out;
  int status = -1;
};

TtyRun run_tty(const std::string& args) {
  // Input from /dev/null makes a wait for a key meet the end of input at once instead of hanging
  // the test. Standard error is merged, so an empty out means silence on both streams.
  const std::string cmd =
      std::string(ROMW_BINARY_DIR) + "/tty/romwriter_tty " + args + " </dev/null 2>&1";
  TtyRun r;
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  // The output is read to its end before pclose; closing the pipe earlier could break the child's
  // writes and change its status.
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  const int st = ::pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

class TtyDeviceOption : public ::testing::Test {
 protected:
  // The runs work on copies in the temporary directory, so the example files stay unchanged
  // whatever the program does.
  void SetUp() override {
    const std::filesystem::path examples = std::filesystem::path(ROMW_SOURCE_DIR) / "examples";
    std::filesystem::copy_file(examples / "ROM.CFG", dir.path() / "ROM.CFG");
    std::filesystem::copy_file(examples / "VC.CFG", dir.path() / "VC.CFG");
  }
  test::TempWorkDir dir;
};

TEST_F(TtyDeviceOption, SelectsEveryBundledPart) {
  const std::string file = test::read_file("ROM.CFG");
  // Twelve of the 66-byte lines are the header: a file of 3960 bytes has 60 lines and thus 48
  // records.
  const std::size_t count = file.size() / 66 - 12;
  ASSERT_GE(count, 48u);
  for (std::size_t i = 0; i < count; ++i) {
    std::string name = romdef_decode(file.substr((12 + i) * 66, 64)).name;
    // The stored name is padded to 20 characters, and its blanks would split the command line.
    name.erase(name.find_last_not_of(' ') + 1);
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    SCOPED_TRACE(name);
    const TtyRun r = run_tty("-R" + name + " -MQ");  // the option value is upper-cased
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.status, 3);
  }
  EXPECT_EQ(test::read_file("ROM.CFG"), file) << "the line-mode program never writes the catalogue";
}

TEST_F(TtyDeviceOption, RefusesAnUnknownName) {
  const TtyRun r = run_tty("-R27C999 -MQ");
  EXPECT_EQ(r.out, "This rom type is not exist \nRom type input error \n");
}

TEST_F(TtyDeviceOption, ListsTheCatalogueFiveNamesALine) {
  const TtyRun r = run_tty("-MRP -Q");
  ASSERT_EQ(r.out.rfind("Defined rom \n", 0), 0u) << r.out;
  // The heading takes 13 characters. Each name fills 15 columns, so a line of five is 75
  // characters and its line end.
  const std::string first = r.out.substr(13, 5 * 15 + 1);
  EXPECT_EQ(first, "2716           2732           2732A          2764           2764A          \n");
}

TEST(TtyStartUp, MissingCatalogueEndsWithStatusOne) {
  test::TempWorkDir dir;
  std::filesystem::copy_file(std::filesystem::path(ROMW_SOURCE_DIR) / "examples" / "VC.CFG",
                             dir.path() / "VC.CFG");
  EXPECT_EQ(run_tty("-MQ").status, 1);
}

}  // namespace
}  // namespace rw

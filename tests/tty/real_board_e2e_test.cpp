// romwriter_tty asked for the real board without the right to its ports:
// it says what it needs and ends with status 1 before any operation starts.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tty_run.h"

#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
#include <sys/io.h>
#endif

namespace rw {
namespace {

constexpr uid_t kNobody = 65534;

TEST(RealBoard, WithoutThePortsTheProgramRefusesBeforeAnythingIsPowered) {
  if (geteuid() != 0) {
#if defined(__linux__) && (defined(__x86_64__) || defined(__i386__))
    // Not root, and yet allowed: the refusal cannot be seen here.
    if (ioperm(0xD0, 15, 1) == 0) {
      ioperm(0xD0, 15, 0);
      GTEST_SKIP() << "this user has CAP_SYS_RAWIO: the refusal cannot be shown";
    }
#endif
  }
  test::Workspace ws;
  const std::string out_path = (ws.dir / ".out").string();
  const std::string err_path = (ws.dir / ".err").string();
  std::string binary = std::string(ROMW_BINARY_DIR) + "/tty/romwriter_tty";
  if (geteuid() == 0) {
    // The build folder may lie below a directory that only root may enter (a
    // fresh clone in a mktemp folder): the user who gives up root runs a copy
    // from the workspace, opened to it.
    const std::filesystem::path copy = ws.dir / "romwriter_tty";
    std::filesystem::copy_file(binary, copy);
    std::filesystem::permissions(
        copy, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                  std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                  std::filesystem::perms::others_exec);
    std::filesystem::permissions(
        ws.dir, std::filesystem::perms::others_exec | std::filesystem::perms::group_exec,
        std::filesystem::perm_options::add);
    binary = copy.string();
  }
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || chdir(ws.dir.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // Root gives up its rights (and CAP_SYS_RAWIO with them).
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(125);
    setenv("ROMW_BOARD", "ioport", 1);
    execl(binary.c_str(), binary.c_str(), "-R27C256", "-MR", "-U1", "-VOUT.BIN", "-LA", "-X0", "-Y",
          "-Z0", "-C", "-Q", static_cast<char*>(nullptr));
    _exit(127);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  ASSERT_TRUE(WIFEXITED(wstatus));
  EXPECT_EQ(WEXITSTATUS(wstatus), 1);
  const std::string err = ws.read(".err");
  EXPECT_NE(err.find("root"), std::string::npos) << err;
  EXPECT_NE(err.find("CAP_SYS_RAWIO"), std::string::npos) << err;
  EXPECT_EQ(ws.read(".out"), "") << "no operation started";
  EXPECT_FALSE(ws.exists("OUT.BIN"));
}

}  // namespace
}  // namespace rw

// The built programs answer --help and --version, and refuse an unknown long
// option, before they look for a configuration file or read standard input:
// they run in an empty directory (where ROM.CFG and VC.CFG are missing) with
// standard input at a file whose offset shows whether anything was read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/job/long_options.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
  off_t input_read = -1;  // bytes of standard input consumed
};

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Runs program with args in a fresh empty directory; ROM and VC point nowhere.
ProgramRun run_in_empty_dir(const std::string& program, const std::vector<std::string>& args) {
  std::string tmpl = (fs::temp_directory_path() / "romw-pkg-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp");
  const fs::path dir = tmpl;
  const fs::path in_path = dir / ".in";
  std::ofstream(in_path) << "1\n27C256\nQ\n";
  const int in = open(in_path.c_str(), O_RDONLY);
  const int out = open((dir / ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = open((dir / ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    setenv("ROM", dir.c_str(), 1);
    setenv("VC", dir.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  ProgramRun r;
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  r.input_read = lseek(in, 0, SEEK_CUR);  // shared with the child's standard input
  close(in);
  close(out);
  close(err);
  r.out = slurp(dir / ".out");
  r.err = slurp(dir / ".err");
  std::error_code ec;
  fs::remove_all(dir, ec);
  return r;
}

struct Built {
  Program program;
  const char* path;
};

std::vector<Built> built_programs() {
  std::vector<Built> programs{{Program::romwriter_tty, ROMW_TTY_PROGRAM}};
#ifdef ROMW_SCREEN_PROGRAM
  programs.push_back({Program::romwriter, ROMW_SCREEN_PROGRAM});
#endif
  return programs;
}

TEST(Programs, HelpAndVersionAnswerWithoutConfigurationOrInput) {
#ifndef ROMW_SCREEN_PROGRAM
  std::cerr << "NOTE: romwriter is not built here; only romwriter_tty is run\n";
#endif
  for (const auto& b : built_programs()) {
    const ProgramRun help = run_in_empty_dir(b.path, {"--help"});
    EXPECT_EQ(help.status, 0) << b.path;
    EXPECT_EQ(help.out, usage_text(b.program)) << b.path;
    EXPECT_EQ(help.err, "") << b.path;
    EXPECT_EQ(help.input_read, 0) << b.path;

    // Single-letter options before it do not run first.
    const ProgramRun version = run_in_empty_dir(b.path, {"-MW", "-R27C256", "--version"});
    EXPECT_EQ(version.status, 0) << b.path;
    EXPECT_EQ(version.out, version_text(b.program)) << b.path;
    EXPECT_EQ(version.err, "") << b.path;
    EXPECT_EQ(version.input_read, 0) << b.path;
  }
}

TEST(Programs, UnknownLongOptionIsRefusedBeforeAnythingElse) {
  for (const auto& b : built_programs()) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--frobnicate"}, {"-R27C256", "--frobnicate", "-Q"}, {"--"}}) {
      const ProgramRun r = run_in_empty_dir(b.path, args);
      const std::string name = program_name(b.program);
      EXPECT_EQ(r.status, 1) << b.path << " " << args[0];
      // Nothing on standard output: neither the missing-configuration message
      // nor a menu.
      EXPECT_EQ(r.out, "") << b.path << " " << args[0];
      EXPECT_NE(r.err.find(name + ": unrecognized option '"), std::string::npos) << r.err;
      EXPECT_EQ(r.input_read, 0) << b.path << " " << args[0];
    }
  }
}

TEST(Programs, HelpThatCannotBeWrittenIsNoSuccess) {
  // Standard output on a full device: the usage never arrives.
  const pid_t pid = fork();
  if (pid == 0) {
    const int full = open("/dev/full", O_WRONLY);
    const int null = open("/dev/null", O_WRONLY);
    if (full < 0 || null < 0) _exit(126);
    dup2(full, 1);
    dup2(null, 2);
    execl(ROMW_TTY_PROGRAM, ROMW_TTY_PROGRAM, "--help", static_cast<char*>(nullptr));
    _exit(127);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  ASSERT_TRUE(WIFEXITED(wstatus));
  if (WEXITSTATUS(wstatus) == 126) GTEST_SKIP() << "no /dev/full here";
  EXPECT_EQ(WEXITSTATUS(wstatus), 1);
}

TEST(Programs, WithoutLongOptionsTheProgramStartsAsBefore) {
  // The control case of the two above: in the empty directory the program
  // does look for its configuration, says so on standard output and fails.
  const ProgramRun r = run_in_empty_dir(ROMW_TTY_PROGRAM, {"-MW"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out, "");
}

}  // namespace
}  // namespace rw

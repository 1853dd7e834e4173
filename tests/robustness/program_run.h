// Runs a built program (romwriter_tty, or romwriter with its key script) as a
// child in a workspace, optionally as another user, and collects what it
// wrote to standard output and standard error and how it ended.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace rw::test {

inline const std::string kTty = std::string(ROMW_BINARY_DIR) + "/tty/romwriter_tty";
inline const std::string kScreen = std::string(ROMW_BINARY_DIR) + "/fullscreen/romwriter";

inline bool have_romwriter() { return std::filesystem::exists(kScreen); }

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

struct ProgramRun {
  std::string out;  // standard output (romwriter: the screen dumps)
  std::string err;
  int status = -1;  // -1: the program did not exit
  bool killed = false;
};

// Runs binary in dir with args, input on standard input (romwriter: its key
// script) and the extra environment; as the user uid when it is not -1.
// ROM, VC and ROMW_WRITE_FAULT are cleared and the simulated part keeps no
// image unless env says otherwise. out_to: where standard output goes
// instead of the file that `out` is read from (/dev/full); `out` stays empty.
inline ProgramRun run_program_to(const std::string& binary, const std::filesystem::path& dir,
                                 const std::vector<std::string>& args, const std::string& input,
                                 std::vector<std::string> env, const std::filesystem::path& out_to,
                                 uid_t uid = uid_t(-1), gid_t gid = gid_t(-1)) {
  namespace fs = std::filesystem;
  const fs::path io = fs::temp_directory_path() / ("romw-run-" + std::to_string(::getpid()));
  fs::create_directories(io);
  fs::permissions(io, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec);
  { std::ofstream(io / "in", std::ios::binary) << input; }
  const bool screen = binary == kScreen;
  if (screen) env.push_back("ROMW_KEYS=" + (io / "in").string());
  // The build folder may lie below a directory that only root may enter (a
  // fresh clone in a mktemp folder): the user who gives up root runs a copy
  // from the open folder of this run.
  std::string program = binary;
  if (uid != uid_t(-1)) {
    const fs::path copy = io / fs::path(binary).filename();
    fs::copy_file(binary, copy, fs::copy_options::overwrite_existing);
    fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    program = copy.string();
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open(screen ? "/dev/null" : (io / "in").c_str(), O_RDONLY);
    const fs::path out_path = out_to.empty() ? io / "out" : out_to;
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open((io / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (uid != uid_t(-1)) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) _exit(125);
    }
    if (::chdir(dir.c_str()) != 0) _exit(126);
    ::unsetenv("ROM");
    ::unsetenv("VC");
    ::unsetenv("ROMW_WRITE_FAULT");
    ::setenv("ROMW_SIM", "image=", 1);
    for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    _exit(127);
  }
  int ws = 0;
  ::waitpid(pid, &ws, 0);
  ProgramRun r;
  r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
  r.killed = WIFSIGNALED(ws) && WTERMSIG(ws) == SIGKILL;
  r.out = slurp(io / "out");
  r.err = slurp(io / "err");
  fs::remove_all(io);
  return r;
}

// The same with standard output in a file (ProgramRun::out).
inline ProgramRun run_program(const std::string& binary, const std::filesystem::path& dir,
                              const std::vector<std::string>& args, const std::string& input,
                              std::vector<std::string> env, uid_t uid = uid_t(-1),
                              gid_t gid = gid_t(-1)) {
  return run_program_to(binary, dir, args, input, std::move(env), {}, uid, gid);
}

}  // namespace rw::test

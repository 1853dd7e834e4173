// Running the built romwriter_tty as the operator would: in a temporary copy
// of the example workspace, with command-line options and a scripted
// standard input, collecting standard output, standard error and the exit
// status.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace rw::test {

// A temporary directory holding a copy of examples/, removed afterwards.
class Workspace : public TempDir {
 public:
  Workspace() : TempDir({.enter = false, .examples = true}), dir(path()) {}

  using TempDir::path;
  std::filesystem::path path(const std::string& name) const { return dir / name; }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
  std::string read(const std::string& name) const {
    std::ifstream f(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream f(path(name), std::ios::binary | std::ios::trunc);
    f << bytes;
  }

  std::filesystem::path dir;
};

struct TtyResult {
  std::string out;  // standard output (UTF-8 as the console writes it)
  std::string err;  // standard error
  int status = -1;  // exit status; -1 when the program did not exit normally
};

// Signals sent to the running program, in order: each after_ms milliseconds
// after the previous one (the first: after the start), or, with after_text,
// after_ms after that text first shows on standard output. A text to wait for
// keeps a slow or loaded machine from signalling a program that has not got
// as far as the test means.
struct TtySignal {
  int number;
  int after_ms;
  const char* after_text = nullptr;
};

// Runs ROMW_BINARY_DIR/tty/romwriter_tty in ws with args and the file
// in_path on stdin. env: extra variables for the child ("NAME=value"). A
// program still running 30 s after the last signal is killed (status -1).
inline TtyResult run_tty_from(const Workspace& ws, const std::vector<std::string>& args,
                              const std::filesystem::path& in_path,
                              const std::vector<std::string>& env = {},
                              const std::vector<TtySignal>& signals = {}) {
  const std::string binary = std::string(ROMW_BINARY_DIR) + "/tty/romwriter_tty";
  const auto out_path = ws.dir / ".stdout";
  const auto err_path = ws.dir / ".stderr";
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    if (chdir(ws.dir.c_str()) != 0) _exit(126);
    const int in = open(in_path.c_str(), O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  int wstatus = 0;
  bool exited = false;
  int waited = 0;
  for (const TtySignal& sig : signals) {
    if (sig.after_text != nullptr) {
      // Up to 60 s for the text; the program may also end before it shows.
      for (int polls = 0; polls < 30000 && !exited; ++polls) {
        if (ws.read(".stdout").find(sig.after_text) != std::string::npos) break;
        exited = waitpid(pid, &wstatus, WNOHANG) == pid;
        usleep(2000);
      }
      waited = 0;
    }
    if (exited) break;
    if (sig.after_ms > waited) usleep(static_cast<useconds_t>(sig.after_ms - waited) * 1000);
    waited = sig.after_ms;
    kill(pid, sig.number);
  }
  if (!exited && !signals.empty()) {
    for (int polls = 0; polls < 15000 && !exited; ++polls) {
      exited = waitpid(pid, &wstatus, WNOHANG) == pid;
      if (!exited) usleep(2000);
    }
    if (!exited) kill(pid, SIGKILL);
  }
  if (!exited) waitpid(pid, &wstatus, 0);
  TtyResult r;
  r.out = ws.read(".stdout");
  r.err = ws.read(".stderr");
  r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  std::filesystem::remove(out_path);
  std::filesystem::remove(err_path);
  return r;
}

// The same with input on stdin.
inline TtyResult run_tty(const Workspace& ws, const std::vector<std::string>& args,
                         const std::string& input, const std::vector<std::string>& env = {},
                         const std::vector<TtySignal>& signals = {}) {
  ws.write(".stdin", input);
  TtyResult r = run_tty_from(ws, args, ws.dir / ".stdin", env, signals);
  std::filesystem::remove(ws.dir / ".stdin");
  return r;
}

// A test pattern of n bytes that differs from its neighbours and from FFh
// now and then.
inline std::string pattern(std::size_t n, unsigned seed = 0) {
  std::string s(n, '\0');
  for (std::size_t a = 0; a < n; ++a)
    s[a] = static_cast<char>((a & 0xFF) ^ (((a >> 8) * 0x1D + seed) & 0xFF));
  return s;
}

// The elapsed time ("time    0 分   0 秒   2 (1/100) ") is the only thing
// that varies between runs. (Without std::regex: GCC 12 warns inside it in
// the sanitizer build.)
inline std::string without_times(std::string out) {
  const std::string start = "time ";
  const std::string end = " (1/100) ";
  for (std::size_t p = out.find(start); p != std::string::npos; p = out.find(start, p + 1)) {
    const std::size_t e = out.find(end, p);
    if (e == std::string::npos) break;
    out.replace(p, e + end.size() - p, "<time>");
  }
  return out;
}

}  // namespace rw::test

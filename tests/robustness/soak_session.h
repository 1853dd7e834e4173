// One romwriter_tty process driven over pipes, command by command: the soak
// sends the answer lines of one command and reads the output up to the next
// command prompt, so that it can look at the files between commands. Also
// reads the child's memory figures from /proc.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace rw::test {

class TtySession {
 public:
  static constexpr const char* kPrompt = "Exec mode input = ";

  TtySession(const std::string& dir, const std::vector<std::string>& args,
             const std::vector<std::string>& env) {
    int in[2];
    int out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
    const std::string binary = std::string(ROMW_BINARY_DIR) + "/tty/romwriter_tty";
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[0]);
      close(in[1]);
      close(out[0]);
      close(out[1]);
      for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
      std::vector<char*> argv{const_cast<char*>(binary.c_str())};
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = in[1];
    from_ = out[0];
    signal(SIGPIPE, SIG_IGN);
  }
  ~TtySession() {
    if (to_ >= 0) close(to_);
    if (from_ >= 0) close(from_);
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  TtySession(const TtySession&) = delete;
  TtySession& operator=(const TtySession&) = delete;

  // Output up to and including the next command prompt (the first call:
  // the start-up and the first prompt). Empty when the program ended or
  // did not answer within timeout_ms.
  std::string until_prompt(int timeout_ms = 30000) {
    std::string got;
    char buf[4096];
    for (;;) {
      const std::size_t p = pending_.find(kPrompt);
      if (p != std::string::npos) {
        got = pending_.substr(0, p + std::string(kPrompt).size());
        pending_.erase(0, got.size());
        return got;
      }
      pollfd fd{from_, POLLIN, 0};
      if (poll(&fd, 1, timeout_ms) <= 0) return {};
      const ssize_t n = read(from_, buf, sizeof buf);
      if (n <= 0) return {};
      pending_.append(buf, static_cast<std::size_t>(n));
    }
  }

  // Sends the answer lines of one command and returns its output.
  std::string command(const std::string& lines) {
    last_ = lines;
    const char* p = lines.data();
    std::size_t left = lines.size();
    while (left > 0) {
      const ssize_t n = write(to_, p, left);
      if (n <= 0) return {};
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    return until_prompt();
  }

  const std::string& last_sent() const { return last_; }

  // "Q", then the exit status (-1 when it did not exit normally).
  int quit() {
    command("Q\n");
    close(to_);
    to_ = -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // A figure of /proc/<pid>/status in kB (VmHWM: peak resident size).
  long proc_kb(const std::string& key) const {
    std::ifstream f("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(f, line)) {
      if (line.rfind(key + ":", 0) == 0)
        return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  bool reaped_ = false;
  std::string pending_;
  std::string last_;
};

}  // namespace rw::test

// A program running in a detached tmux session of 80 x 25 on a private
// server, for what a real terminal shows: keys go in with send-keys, the
// screen comes back with capture-pane.
#pragma once

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace rw::test {

class TmuxSession {
 public:
  static bool available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

  // Each session has a server of its own: a socket name used again while
  // the previous server is still going away would find that one.
  explicit TmuxSession(const std::string& command)
      : socket_("romw_" + std::to_string(::getpid()) + "_" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())) {
    run("new-session -d -s t -x 80 -y 25 " + quote(command));
  }
  ~TmuxSession() { run("kill-server"); }
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // tmux key names ("Down", "Enter", "Escape") or literal text with -l.
  void keys(const std::string& names) { run("send-keys -t t " + names); }
  void text(const std::string& literal) { run("send-keys -t t -l " + quote(literal)); }
  // The terminal's size, as a user resizing the window makes it.
  void resize(int columns, int rows) {
    run("resize-window -t t -x " + std::to_string(columns) + " -y " + std::to_string(rows));
  }

  // Any other tmux command on this server ("kill-session -t t", "kill-server").
  void command(const std::string& args) { run(args); }

  // The screen as text; with_attrs: with the SGR sequences of its colours.
  std::string screen(bool with_attrs = false) const {
    std::string out;
    const std::string flags = with_attrs ? "-p -e" : "-p";
    if (FILE* p = ::popen(
            ("tmux -L " + socket_ + " capture-pane " + flags + " -t t 2>/dev/null").c_str(), "r")) {
      std::array<char, 4096> buf{};
      std::size_t n;
      while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
      ::pclose(p);
    }
    return out;
  }

  // Waits until the screen shows `text`; false after `seconds`. Once a wait
  // has failed (a key lost, the program gone), every later wait fails at
  // once: a test that goes on after it cannot hang for the sum of its waits.
  bool wait_for(const std::string& text, double seconds = kWaitSeconds) const {
    if (lost_) return screen().find(text) != std::string::npos;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      if (screen().find(text) != std::string::npos) return true;
      if (std::chrono::steady_clock::now() >= end) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    lost_ = true;
    return false;
  }
  // Whether a wait has failed.
  bool lost() const { return lost_; }

  // What a wait allows by default: the program answers a key within a few
  // milliseconds, an operation on the simulated board within a second.
  static constexpr double kWaitSeconds = 4;

 private:
  static std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }
  int run(const std::string& args) const {
    return std::system(("tmux -L " + socket_ + " " + args + " >/dev/null 2>&1").c_str());
  }
  std::string socket_;
  mutable bool lost_ = false;
};

}  // namespace rw::test

// Runs that used to end without a word about their cause, through the built
// romwriter_tty on the simulated board: each now names the cause on standard
// error, ends with the status its outcome deserves and leaves the files as
// they must be, byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tty_run.h"

namespace rw {
namespace {

using test::pattern;
using test::TtyResult;
using test::without_times;
using test::Workspace;

// The lines of text, without their line ends.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

bool has_line(const std::string& text, const std::string& line) {
  for (const std::string& l : lines_of(text)) {
    if (l == line) return true;
  }
  return false;
}

// Gives the catalogue record of `name` the Vpp name `vpp` (7 characters).
void set_vpp(const Workspace& ws, const std::string& name, const std::string& vpp) {
  std::string cfg = ws.read("ROM.CFG");
  std::string key = "\n" + name;
  key.resize(21, ' ');
  const std::size_t at = cfg.find(key);
  ASSERT_NE(at, std::string::npos) << name;
  cfg.replace(at + 1 + 50, vpp.size(), vpp);
  ws.write("ROM.CFG", cfg);
}

struct Case {
  const char* what;
  std::function<void(const Workspace&)> setup;
  std::vector<std::string> args;
  std::string input;  // standard input
  std::vector<std::string> env;
  std::string out;               // all of standard output, times as <time>
  std::vector<std::string> err;  // whole lines standard error must hold
  bool err_is_all;               // and nothing else
  int status;
  std::map<std::string, std::string> files;  // contents afterwards
  // When set: the same job run with this environment instead must give the
  // same standard output (times aside), standard error, status and files.
  std::vector<std::string> same_as_with;
};

TEST(BoardCauses, EachRunNamesItsCauseWithItsStatusAndFiles) {
  const std::string programmed = pattern(0x8000, 0x33);
  const std::string image = pattern(0x200, 0x5A);  // 5Ah 5Bh 58h ...
  const std::string uv_erase =
      "Nothing was erased: this part is erased outside the programmer, a UV-EPROM under "
      "ultraviolet light; an OTP part cannot be erased at all";
  const std::vector<Case> cases = {
      {"Erase rom on a UV-EPROM",
       [&](const Workspace& ws) { ws.write("SOCKET.BIN", programmed); },
       {"-R27C256", "-MRE", "-C", "-Q"},
       "",
       {},
       "Erase rom command \n<time>",
       {uv_erase},
       true,
       0,
       {{"SOCKET.BIN", programmed}},
       {}},
      {"Erase rom on an OTP part, answered at the prompts",
       [&](const Workspace& ws) { ws.write("SOCKET.BIN", std::string(0x20000, '\0')); },
       {"-MRE", "-Q"},
       "27C010-SP\n\n",
       {},
       "Erase rom command \nInput rom type = Erase rom start ok? Yes:{ENTER}/No:{N}<time>",
       {uv_erase},
       true,
       0,
       {{"SOCKET.BIN", std::string(0x20000, '\0')}},
       {}},
      {"Erase rom on a flash part, which has no erase method here",
       [&](const Workspace& ws) { ws.write("SOCKET.BIN", pattern(0x20000)); },
       {"-R28F010", "-MRE", "-C", "-Q"},
       "",
       {},
       "Erase rom command \n<time>",
       {"Nothing was erased: the programmer has no erase method for this part (it erases the "
        "AT28C256 and AT29C256 EEPROMs only)"},
       true,
       0,
       {{"SOCKET.BIN", pattern(0x20000)}},
       {}},
      {"Erase rom on an EEPROM erases it, as before",
       [&](const Workspace& ws) { ws.write("SOCKET.BIN", programmed); },
       {"-RAT28C256", "-MRE", "-C", "-Q"},
       "",
       {},
       "Erase rom command \nErase AT28C256 \n<time>",
       {},
       true,
       3,
       {{"SOCKET.BIN", std::string(0x8000, '\xff')}},
       {}},
      {"a 27C010 whose catalogue entry gives Vpp 5 V",
       [&](const Workspace& ws) {
         set_vpp(ws, "27C010", "5V     ");
         ws.write("IMAGE.BIN", image);
         ws.write("SOCKET.BIN", std::string(0x20000, '\xff'));
       },
       {"-R27C010", "-MW", "-S1", "-TIMAGE.BIN", "-LA", "-X0", "-Y200", "-Z0", "-C", "-Q"},
       "",
       {},
       "Write command \n",
       {"Vpp 5V is below the 27C010's programming range 12.25-13.00 V: the part would not work "
        "reliably. Fix its entry in ROM.CFG or VC.CFG"},
       false,
       0,
       {{"SOCKET.BIN", std::string(0x20000, '\xff')}, {"IMAGE.BIN", image}},
       {}},
      {"a Write on the simulated board in real time",
       [&](const Workspace& ws) { ws.write("IMAGE.BIN", image.substr(0, 0x40)); },
       {"-R27C256", "-MW", "-S1", "-TIMAGE.BIN", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       "",
       {"ROMW_SIM=realtime=1 erase=1"},
       "Write command \n<time>All address verify \n<time>",
       {},
       false,
       5,
       {},
       {"ROMW_SIM=erase=1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = [&](const std::vector<std::string>& env, std::map<std::string, std::string>& files) {
      Workspace ws;
      c.setup(ws);
      TtyResult r = test::run_tty(ws, c.args, c.input, env);
      for (const auto& [name, contents] : c.files) files[name] = ws.read(name);
      files["SOCKET.BIN"] = ws.read("SOCKET.BIN");
      return r;
    };
    std::map<std::string, std::string> files;
    const TtyResult r = run(c.env, files);
    EXPECT_EQ(without_times(r.out), c.out);
    for (const std::string& line : c.err) EXPECT_TRUE(has_line(r.err, line)) << r.err;
    if (c.err_is_all) {
      // Every job's last line names its result; the batch tests check it.
      std::vector<std::string> err = lines_of(r.err);
      std::erase_if(err, [](const std::string& l) { return l.starts_with("Result: "); });
      EXPECT_EQ(err, c.err);
    }
    EXPECT_EQ(r.status, c.status) << r.err;
    for (const auto& [name, contents] : c.files) {
      EXPECT_TRUE(files[name] == contents) << name << " is not as it must be";
    }
    if (c.same_as_with.empty()) continue;
    std::map<std::string, std::string> other_files;
    const TtyResult other = run(c.same_as_with, other_files);
    EXPECT_EQ(without_times(other.out), without_times(r.out));
    EXPECT_EQ(other.err, r.err);
    EXPECT_EQ(other.status, r.status);
    EXPECT_TRUE(other_files == files) << "the part differs";
    EXPECT_NE(r.err.find(", device time "), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace rw

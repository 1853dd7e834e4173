// The simulated part punishes what a real part punishes: a job that breaks a
// rule of the part's data sheet (a catalogue entry with a wrong voltage or
// pulse width, a voltage table that is wrong) names the fault on standard
// error and ends with status 0, while every device of the bundled catalogue,
// written with its own entry, programs and verifies without a fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tty_run.h"

namespace rw {
namespace {

using test::TtyResult;
using test::without_times;
using test::Workspace;

std::string image(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t a = 0; a < n; ++a) s[a] = static_cast<char>((a * 0x3B + (a >> 7)) & 0xFF);
  return s;
}

// The names of the catalogue's records (lines 13 on: 64 characters and CR LF).
std::vector<std::string> catalogue_names(const Workspace& ws) {
  const std::string file = ws.read("ROM.CFG");
  std::vector<std::string> names;
  for (std::size_t at = 12 * 66; at + 66 <= file.size(); at += 66) {
    std::string name = file.substr(at, 20);
    name.erase(name.find_last_not_of(' ') + 1);
    names.push_back(name);
  }
  return names;
}

// Overwrites `text` at column `column` of the catalogue record of `name`.
void edit_record(const Workspace& ws, const std::string& name, std::size_t column,
                 const std::string& text) {
  std::string file = ws.read("ROM.CFG");
  std::string key = name;
  key.resize(20, ' ');
  for (std::size_t at = 12 * 66; at + 66 <= file.size(); at += 66) {
    if (file.compare(at, 20, key) == 0) {
      file.replace(at + column, text.size(), text);
      ws.write("ROM.CFG", file);
      return;
    }
  }
  ADD_FAILURE() << name << " is not in the catalogue";
}

// Gives the VC.CFG entry `line_start` ("VCCROM     6.25V") another code.
void edit_voltage(const Workspace& ws, const std::string& line_start, const std::string& code) {
  std::string file = ws.read("VC.CFG");
  const std::size_t at = file.find(line_start);
  ASSERT_NE(at, std::string::npos) << line_start;
  file.replace(at + 19, 4, code);
  if (line_start.rfind("VPPROM", 0) == 0) file.replace(at + 24, 4, code);
  ws.write("VC.CFG", file);
}

constexpr std::size_t kPulseMantissa = 28;  // tpals
constexpr std::size_t kPulseDecade = 30;    // kpals
constexpr std::size_t kVpp = 50;

TtyResult write_job(const Workspace& ws, const std::string& part, const std::string& total,
                    const std::vector<std::string>& env = {}) {
  return test::run_tty(
      ws, {"-R" + part, "-MW", "-S1", "-TIMAGE.BIN", "-LA", "-X0", "-Y" + total, "-Z0", "-C", "-Q"},
      "", env);
}

// Lines of standard error that name a fault (not a warning, not the time).
std::vector<std::string> faults(const std::string& err) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < err.size()) {
    std::size_t end = err.find('\n', at);
    if (end == std::string::npos) end = err.size();
    const std::string line = err.substr(at, end - at);
    if (line.rfind("Simulated part: ", 0) == 0) lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

TEST(BoardRules, EveryBundledDeviceIsWrittenAndVerifiedWithoutAFault) {
  Workspace ws;
  ws.write("IMAGE.BIN", image(0x200));
  const std::vector<std::string> names = catalogue_names(ws);
  ASSERT_GT(names.size(), 40u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const TtyResult r = write_job(ws, name, "200", {"ROMW_SIM=erase=1 image="});
    if (name.rfind("28F", 0) == 0) {
      // The flash rows have no programming method of their own.
      EXPECT_NE(r.out.find("No programming method"), std::string::npos) << r.out;
      continue;
    }
    EXPECT_EQ(r.status, 5) << r.out << r.err;
    EXPECT_EQ(without_times(r.out), "Write command \n<time>All address verify \n<time>");
    EXPECT_EQ(faults(r.err), std::vector<std::string>{}) << r.err;
    EXPECT_NE(r.err.find(", device time "), std::string::npos) << r.err;
  }
}

struct FaultCase {
  const char* what;
  const char* part;
  void (*setup)(const Workspace&);
  const char* total;  // total address number of the job (hex)
  const char* fault;  // the line that names it, or the start of the part's fault line
};

// A catalogue entry or voltage table that would harm the part is refused
// before the board is touched: no power-up, so the simulated part never
// sees it and reports nothing, not even a warning.
TEST(BoardRules, AJobOutsideThePartsRangesIsRefusedBeforeThePartIsPowered) {
  const FaultCase cases[] = {
      {"Vpp 25 V on a 27C256", "27C256",
       [](const Workspace& ws) { edit_record(ws, "27C256", kVpp, "25V    "); }, "4",
       "Vpp 25V is above the 27C256's programming range 12.20-13.00 V: the part would be damaged. "
       "Fix its entry in ROM.CFG or VC.CFG"},
      {"Vcc 12 V while programming a 27C256", "27C256",
       [](const Workspace& ws) { edit_voltage(ws, "VCCROM     6.25V", "0120"); }, "4",
       "Vcc 12V is above the 27C256's programming range 5.75-6.50 V: the part would be damaged. "
       "Fix its entry in ROM.CFG or VC.CFG"},
      {"reading Vcc 20 V", "27C256",
       [](const Workspace& ws) { edit_voltage(ws, "VCCROM     5V ", "0200"); }, "4",
       "Vcc 20V is above the 27C256's reading range 4.50-5.50 V: the part would be damaged. Fix "
       "its entry in ROM.CFG or VC.CFG"},
      {"Vpp 6.6 V on a 27C256", "27C256",
       [](const Workspace& ws) { edit_voltage(ws, "VPPROM     12.75V", "0066"); }, "4",
       "Vpp 6.6V is below the 27C256's programming range 12.20-13.00 V: the part would not work "
       "reliably. Fix its entry in ROM.CFG or VC.CFG"},
      {"Vpp 12.5 V on a 2716", "2716",
       [](const Workspace& ws) { edit_record(ws, "2716", kVpp, "12.5V  "); }, "4",
       "Vpp 12.5V is below the 2716's programming range 24.00-26.00 V: the part would not work "
       "reliably. Fix its entry in ROM.CFG or VC.CFG"},
      {"a 1 us pulse on a 2716", "2716",
       [](const Workspace& ws) {
         edit_record(ws, "2716", kPulseMantissa, "0");
         edit_record(ws, "2716", kPulseDecade, "0");
       },
       "4",
       "The pulse width 1us is below the 2716's pulse width range 45ms-55ms: the part would not "
       "work reliably. Fix its entry in ROM.CFG or VC.CFG"},
      {"a 60 s pulse on a 27C256", "27C256",
       [](const Workspace& ws) {
         edit_record(ws, "27C256", kPulseMantissa, "6");
         edit_record(ws, "27C256", kPulseDecade, "7");
       },
       "4",
       "The pulse width 60s is above the 27C256's pulse width range 95us-78.75ms: the part would "
       "be damaged. Fix its entry in ROM.CFG or VC.CFG"},
      {"Vpp with Vcc at 0 V", "27C256",
       [](const Workspace& ws) { edit_voltage(ws, "VCCROM     6.25V", "0000"); }, "4",
       "Vcc 0V is below the 27C256's programming range 5.75-6.50 V: the part would not work "
       "reliably. Fix its entry in ROM.CFG or VC.CFG"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace ws;
    ws.write("IMAGE.BIN", image(0x200));
    c.setup(ws);
    const TtyResult r = write_job(ws, c.part, c.total, {"ROMW_SIM=erase=1"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(without_times(r.out), "Write command \n");
    EXPECT_NE(r.err.find(std::string(c.fault) + "\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(std::string(": FAILED: ") + c.fault), std::string::npos) << r.err;
    EXPECT_EQ(faults(r.err), std::vector<std::string>{}) << "never powered";
    EXPECT_EQ(r.err.find("Simulated part, warning"), std::string::npos) << r.err;
  }
}

// What the refusal does not cover, the simulated part still catches.
TEST(BoardRules, AJobThatBreaksAPartsRuleNamesItAndFails) {
  const FaultCase cases[] = {
      {"the next EEPROM page 1 us after the last", "AT28C256",
       [](const Workspace& ws) {
         edit_record(ws, "AT28C256", kPulseMantissa, "0");
         edit_record(ws, "AT28C256", kPulseDecade, "0");
       },
       "80",
       "Simulated part: a write to the EEPROM during its write cycle (ignored by the part), "},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace ws;
    ws.write("IMAGE.BIN", image(0x200));
    c.setup(ws);
    const TtyResult r = write_job(ws, c.part, c.total, {"ROMW_SIM=erase=1"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    bool named = false;
    for (const std::string& line : faults(r.err)) named = named || line.rfind(c.fault, 0) == 0;
    EXPECT_TRUE(named) << r.err;
  }
}

TEST(BoardRules, AByteWriteToTheAt29c256ClearsItsSectorAndFails) {
  Workspace ws;
  ws.write("SOCKET.BIN", image(0x8000));
  const TtyResult r = test::run_tty(ws, {"-RAT29C256", "-MWR", "-A1234", "-D55", "-C", "-Q"}, "");
  EXPECT_EQ(r.out, "Write ok \n") << "the byte itself is right";
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(faults(r.err), (std::vector<std::string>{
                               "Simulated part: a sector of the AT29C256 written with bytes not "
                               "loaded: they became FFh, 1 time, first at device address 1200"}));
  const std::string part = ws.read("SOCKET.BIN");
  ASSERT_EQ(part.size(), 0x8000u);
  for (std::size_t a = 0x1200; a < 0x1240; ++a) {
    EXPECT_EQ(static_cast<uint8_t>(part[a]), a == 0x1234 ? 0x55 : 0xFF) << std::hex << a;
  }
  EXPECT_EQ(part[0x1240], image(0x8000)[0x1240]) << "the next sector is kept";
}

}  // namespace
}  // namespace rw

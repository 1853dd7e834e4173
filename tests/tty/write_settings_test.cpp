// A whole Write (with its "All address verify" pass) of romwriter_tty run in
// process on the simulated board, with the board's default, fast and exact
// sequences: what the part ends up holding, which units went without a
// pulse, that the verify pass still reads every one of them, and that the
// default drives the board write for write as the exact setting does.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"
#include "core/board/board_ports.h"
#include "core/job/startup.h"
#include "platform/board/trace_port.h"
#include "platform/sim/sim_board.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"
#include "support/temp_dir.h"
#include "tty/tty_front_end.h"

namespace rw {
namespace {

constexpr int32_t kWindow = 0x300;

// Like firmware: code with a few FFh bytes, FFh padding, vectors at the top.
std::string firmware(int32_t bytes) {
  std::string image(static_cast<std::size_t>(bytes), '\xFF');
  for (int32_t a = 0; a < bytes * 4 / 10; ++a) {
    image[static_cast<std::size_t>(a)] = static_cast<char>((a * 7 + (a >> 3)) % 0x100);
  }
  for (int32_t a = bytes - 0x20; a < bytes; ++a) {
    image[static_cast<std::size_t>(a)] = static_cast<char>(a & 0x3F);
  }
  image[0x181] = '\x12';  // one byte of a word inside the padding
  return image;
}

// Passes every access on to the simulated board, and makes the cell at one
// address of a byte-wide 32 KiB part read 00h in the verify pass (the third
// power-up of a Write: check, programming, verify), as a cell that lost its
// charge would.
class LeakyCell : public BoardPort {
 public:
  LeakyCell(SimBoard& board, int32_t address) : board_(board), address_(address) {}
  void out(uint8_t port, uint8_t value) override {
    if (port == kControlLatch) control_ = value;
    if (port == kPowerLatch && (value & kPwrOn) && !(power_ & kPwrOn)) ++power_ups_;
    if (port == kPowerLatch) power_ = value;
    if ((port == kPortA || port == kPortB || port == kPortC) && !(control_ & kCtlBus)) {
      latch_[static_cast<std::size_t>((port - kPortA) >> 1)] = value;
    }
    board_.out(port, value);
  }
  uint8_t in(uint8_t port) override {
    const uint8_t value = board_.in(port);
    const int32_t device = (latch_[0] | (latch_[1] << 8)) & 0x7FFF;  // A0-A14
    if (power_ups_ == 3 && (control_ & kCtlBus) && port == kPortA && device == address_) {
      ++leaky_reads;
      return 0x00;
    }
    return value;
  }
  std::vector<BoardProblem> take_problems() override { return board_.take_problems(); }
  int64_t device_time_ns() const override { return board_.device_time_ns(); }
  Sequences sequences() const override { return board_.sequences(); }
  int leaky_reads = 0;

 private:
  SimBoard& board_;
  int32_t address_;
  uint8_t control_ = 0;
  uint8_t power_ = 0;
  int power_ups_ = 0;
  std::array<int32_t, 3> latch_{0, 0, 0};
};

struct WriteRun {
  int status = -1;
  std::vector<uint8_t> part;  // the first kWindow bytes of the part
  std::string out;
  std::string err;
  uint64_t pulses = 0;
  uint64_t broken = 0;
};

// Writes IMAGE.BIN (window 0-2FFh; firmware by default) into `part`, blank
// at the start; every port access goes to *record when given.
struct WriteOptions {
  int32_t leaky = -1;  // LeakyCell's address; -1: none
  std::vector<PortAccess>* record = nullptr;
  std::string image = firmware(kWindow);
};
WriteRun write_part(const std::string& part, Sequences sequences, WriteOptions o = {}) {
  const int32_t leaky = o.leaky;
  test::TempDir ws({.enter = true, .examples = true});
  std::ofstream("IMAGE.BIN", std::ios::binary) << o.image;
  Context cx(Program::romwriter_tty);
  test::ScriptConsole console;
  test::FixedClock clock;
  TtyFrontEnd fe(cx);
  SimSettings settings;
  settings.image.clear();
  settings.sequences = sequences;
  SimBoard board(&cx.device.setup, settings);
  LeakyCell port(board, leaky);
  TracePort trace(&board);
  cx.console = &console;
  cx.clock = &clock;
  cx.fe = &fe;
  cx.port = leaky >= 0 ? static_cast<BoardPort*>(&port) : &board;
  if (o.record != nullptr) cx.port = &trace;
  const std::string r = "-R" + part;
  const char* args[] = {r.c_str(), "-MW",   "-S1", "-TIMAGE.BIN", "-LA",
                        "-X0",     "-Y300", "-Z0", "-C",          "-Q"};
  WriteRun run;
  try {
    run.status = run_program(cx, args);
  } catch (const ProgramExit& e) {
    run.status = e.status;
  }
  const std::vector<uint8_t>& cells = board.contents();
  run.part.assign(cells.begin(),
                  cells.begin() + static_cast<std::ptrdiff_t>(
                                      std::min(cells.size(), static_cast<std::size_t>(kWindow))));
  run.out = console.out;
  run.err = console.err;
  run.pulses = board.counters().pulses;
  run.broken = board.counters().violations();
  if (o.record != nullptr) *o.record = std::move(trace.log);
  return run;
}

// Every device of the bundled catalogue, by its name in ROM.CFG.
std::vector<std::string> bundled_devices() {
  std::ifstream cfg(std::string(ROMW_SOURCE_DIR) + "/examples/ROM.CFG", std::ios::binary);
  std::vector<std::string> names;
  std::string line;
  for (int n = 1; std::getline(cfg, line); ++n) {
    if (n < 13) continue;  // the header, the job and the current device
    std::string name = line.substr(0, 20);
    name.erase(name.find_last_not_of(' ') + 1);
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

std::string not_pulsed(const std::string& err) {
  const std::size_t at = err.find(", no pulse for ");
  return at == std::string::npos ? "" : err.substr(at + 2, err.find(" bytes", at + 15) - at - 2);
}

TEST(WriteSettings, EverySettingLeavesEveryBundledPartHoldingTheSameBytes) {
  const std::vector<std::string> devices = bundled_devices();
  ASSERT_GT(devices.size(), 50u);
  int uv_parts = 0;
  for (const std::string& name : devices) {
    SCOPED_TRACE(name);
    const WriteRun standard = write_part(name, Sequences::standard);
    const WriteRun fast = write_part(name, Sequences::fast);
    const WriteRun exact = write_part(name, Sequences::exact);
    EXPECT_EQ(standard.status, exact.status);
    EXPECT_EQ(fast.status, exact.status);
    EXPECT_EQ(standard.part, exact.part);
    EXPECT_EQ(fast.part, exact.part);
    EXPECT_EQ(standard.broken, 0u) << standard.err;
    EXPECT_EQ(fast.broken, 0u) << fast.err;
    EXPECT_EQ(exact.broken, 0u) << exact.err;
    EXPECT_EQ(not_pulsed(exact.err), "") << "the exact sequences pulse every unit";
    EXPECT_EQ(not_pulsed(fast.err), not_pulsed(standard.err));
    if (standard.status == 5 && !not_pulsed(standard.err).empty()) {
      ++uv_parts;
      EXPECT_LT(standard.pulses, exact.pulses);
    }
  }
  EXPECT_GT(uv_parts, 30) << "the UV-EPROM and OTP rows leave their blank units unpulsed";
}

TEST(WriteSettings, OnlyUnitsBlankInEveryByteGoWithoutAPulse) {
  const std::string image = firmware(kWindow);
  int ff_bytes = 0;
  for (char c : image) ff_bytes += c == '\xFF';
  int ff_words = 0;
  for (int32_t a = 0; a < kWindow; a += 2) ff_words += image.substr(a, 2) == "\xFF\xFF";
  struct Case {
    const char* part;
    int not_pulsed;  // bytes
  };
  for (const Case c : {Case{"27C256", ff_bytes}, Case{"27C080", ff_bytes},
                       Case{"27C1024", 2 * ff_words},  // 181h: one byte of a word is not FFh
                       Case{"AT28C256", 0}, Case{"AT29C256", 0}}) {
    SCOPED_TRACE(c.part);
    const WriteRun run = write_part(c.part, Sequences::standard);
    EXPECT_EQ(run.status, 5) << run.out << run.err;
    const std::string want =
        c.not_pulsed == 0 ? "" : "no pulse for " + std::to_string(c.not_pulsed);
    EXPECT_EQ(not_pulsed(run.err), want) << run.err;
  }
}

TEST(WriteSettings, AUnitLeftWithoutAPulseIsStillVerified) {
  const std::string image = firmware(kWindow);
  ASSERT_EQ(image[0x200], '\xFF');  // in the padding: no pulse
  for (const Sequences s : {Sequences::standard, Sequences::fast, Sequences::exact}) {
    SCOPED_TRACE(static_cast<int>(s));
    const WriteRun run = write_part("27C256", s, {.leaky = 0x200});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Verify error(Rom)   Read_f_ad = 200 data = ff   Rom_adrs = 200 "
                           "data = 0 \n"),
              std::string::npos)
        << run.out;
  }
}

// An image without a single FFh byte: no unit may go without its routine.
std::string no_blank_unit(int32_t bytes) {
  std::string image(static_cast<std::size_t>(bytes), '\0');
  for (int32_t a = 0; a < bytes; ++a)
    image[static_cast<std::size_t>(a)] = static_cast<char>(a % 0xFF);
  return image;
}

// The writes to one port in a trace.
std::size_t outs(const std::vector<PortAccess>& log, uint8_t port) {
  return static_cast<std::size_t>(std::count_if(
      log.begin(), log.end(), [port](const PortAccess& a) { return a.out && a.port == port; }));
}

// How far `fast` is `standard` with address latch writes (a write of D0h,
// D2h or D4h while the control latch selects the latches) and the control
// latch writes that select them left out, the timer's done bit read as often as it takes: the
// index of the first access of `fast` that is not, else its size.
std::size_t kept_but_latch_writes(const std::vector<PortAccess>& standard,
                                  const std::vector<PortAccess>& fast) {
  auto timer_read = [](const PortAccess& a) { return !a.out && a.port == kTimerPort; };
  std::size_t s = 0;
  uint8_t control = 0;
  for (std::size_t f = 0; f < fast.size(); ++f) {
    if (timer_read(fast[f])) continue;
    for (;; ++s) {
      while (s < standard.size() && timer_read(standard[s])) ++s;
      if (s == standard.size()) return f;
      const PortAccess& a = standard[s];
      if (a == fast[f]) break;
      const bool latch = a.out && (a.port == kPortA || a.port == kPortB || a.port == kPortC) &&
                         !(control & kCtlBus);
      const bool control_write = a.out && a.port == kControlLatch && !(a.value & kCtlBus);
      if (!latch && !control_write) return f;
      if (a.port == kControlLatch) control = a.value;
    }
    if (standard[s].out && standard[s].port == kControlLatch) control = standard[s].value;
    ++s;
  }
  return fast.size();
}

TEST(WriteSettings, TheDefaultDrivesTheBoardWriteForWriteAsTheExactSettingDoes) {
  // One row of each kind of routine: byte-wide EPROMs of two classes, a
  // word-wide part, the 2716, and both EEPROMs.
  for (const char* part : {"27C256", "27C010", "27C1024", "2716", "AT28C256", "AT29C256"}) {
    SCOPED_TRACE(part);
    std::vector<PortAccess> standard;
    std::vector<PortAccess> exact;
    std::vector<PortAccess> fast;
    const WriteRun s = write_part(part, Sequences::standard,
                                  {.record = &standard, .image = no_blank_unit(kWindow)});
    write_part(part, Sequences::exact, {.record = &exact, .image = no_blank_unit(kWindow)});
    write_part(part, Sequences::fast, {.record = &fast, .image = no_blank_unit(kWindow)});
    EXPECT_EQ(s.status, 5) << s.out << s.err;
    ASSERT_FALSE(standard.empty());
    EXPECT_TRUE(standard == exact)
        << "the default departs from the protocol after "
        << std::mismatch(standard.begin(), standard.end(), exact.begin(), exact.end()).first -
               standard.begin()
        << " of " << standard.size() << " accesses";
    // The fast setting leaves out latch writes (and polls the EEPROMs):
    // on the UV-EPROMs nothing else differs.
    const bool eeprom = std::string_view(part).substr(0, 2) == "AT";
    if (!eeprom) {
      EXPECT_EQ(kept_but_latch_writes(standard, fast), fast.size()) << "of " << fast.size();
    }
    EXPECT_LT(outs(fast, kControlLatch), outs(standard, kControlLatch));
    EXPECT_LT(outs(fast, kPortA) + outs(fast, kPortB) + outs(fast, kPortC),
              outs(standard, kPortA) + outs(standard, kPortB) + outs(standard, kPortC));
  }
}

}  // namespace
}  // namespace rw

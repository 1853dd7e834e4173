// A whole Write (with its "All address verify" pass) of romwriter_tty run in
// process on the simulated board, with the board's default sequences and
// with its exact ones: what the part ends up holding, which units went
// without a pulse, and that the verify pass still reads every one of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"
#include "core/board/board_ports.h"
#include "core/job/startup.h"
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
  bool exact_sequences() const override { return board_.exact_sequences(); }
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

// Writes IMAGE.BIN (window 0-2FFh) into `part`, blank at the start.
WriteRun write_part(const std::string& part, bool exact, int32_t leaky = -1) {
  test::TempDir ws({.enter = true, .examples = true});
  std::ofstream("IMAGE.BIN", std::ios::binary) << firmware(kWindow);
  Context cx(Program::romwriter_tty);
  test::ScriptConsole console;
  test::FixedClock clock;
  TtyFrontEnd fe(cx);
  SimSettings settings;
  settings.image.clear();
  settings.exact = exact;
  SimBoard board(&cx.device.setup, settings);
  LeakyCell port(board, leaky);
  cx.console = &console;
  cx.clock = &clock;
  cx.fe = &fe;
  cx.port = leaky >= 0 ? static_cast<BoardPort*>(&port) : &board;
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

TEST(WriteSettings, DefaultAndExactSequencesLeaveEveryBundledPartHoldingTheSameBytes) {
  const std::vector<std::string> devices = bundled_devices();
  ASSERT_GT(devices.size(), 50u);
  int uv_parts = 0;
  for (const std::string& name : devices) {
    SCOPED_TRACE(name);
    const WriteRun fast = write_part(name, false);
    const WriteRun exact = write_part(name, true);
    EXPECT_EQ(fast.status, exact.status);
    EXPECT_EQ(fast.part, exact.part);
    EXPECT_EQ(fast.broken, 0u) << fast.err;
    EXPECT_EQ(exact.broken, 0u) << exact.err;
    EXPECT_EQ(not_pulsed(exact.err), "") << "the exact sequences pulse every unit";
    if (fast.status == 5 && !not_pulsed(fast.err).empty()) {
      ++uv_parts;
      EXPECT_LT(fast.pulses, exact.pulses);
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
    const WriteRun run = write_part(c.part, false);
    EXPECT_EQ(run.status, 5) << run.out << run.err;
    const std::string want =
        c.not_pulsed == 0 ? "" : "no pulse for " + std::to_string(c.not_pulsed);
    EXPECT_EQ(not_pulsed(run.err), want) << run.err;
  }
}

TEST(WriteSettings, AUnitLeftWithoutAPulseIsStillVerified) {
  const std::string image = firmware(kWindow);
  ASSERT_EQ(image[0x200], '\xFF');  // in the padding: no pulse
  for (const bool exact : {false, true}) {
    SCOPED_TRACE(exact ? "exact" : "default");
    const WriteRun run = write_part("27C256", exact, 0x200);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Verify error(Rom)   Read_f_ad = 200 data = ff   Rom_adrs = 200 "
                           "data = 0 \n"),
              std::string::npos)
        << run.out;
  }
}

}  // namespace
}  // namespace rw

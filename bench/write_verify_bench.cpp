// Write with its "All address verify" pass of a whole 1 MiB part (category
// 27080, the 27C080 of the example catalogue) on the simulated board with
// virtual time, run by romwriter_tty's own start-up, command loop and line
// front end. Prints the host CPU time per device byte, the port accesses per
// byte, the device time that passed on the board (all of it and the write
// pass alone) and, for an EEPROM, its write cycles per page.
//
//   write_verify_bench [PART]     (default 27C080)
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/base/services/console.h"
#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"
#include "core/device/category_table.h"
#include "core/device/romdef_catalogue.h"
#include "core/device/vc_load.h"
#include "core/job/operations/operations.h"
#include "core/job/startup.h"
#include "platform/sim/sim_board.h"
#include "platform/system_clock.h"
#include "tty/tty_front_end.h"

namespace {

// Keeps what the program prints, for the end of the report, and notes the
// board's time when the verify pass begins.
class KeptConsole : public rw::Console {
 public:
  void write(std::string_view text) override {
    out.append(text);
    if (board != nullptr && text.find("All address verify") != std::string_view::npos) {
      verify_start_ns = board->device_time_ns();
    }
  }
  void write_error(std::string_view text) override { out.append(text); }
  std::optional<std::string> read_line() override { return std::nullopt; }
  std::string out;
  const rw::BoardPort* board = nullptr;
  int64_t verify_start_ns = -1;
};

double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string part = argc > 1 ? argv[1] : "27C080";
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "romw-bench-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) return 2;
  const fs::path dir = tmpl;
  fs::copy(fs::path(ROMW_SOURCE_DIR) / "examples", dir, fs::copy_options::recursive);
  fs::current_path(dir);

  // The source: a binary test pattern as large as the part.
  std::size_t part_bytes = 0;
  {
    rw::Context scratch(rw::Program::romwriter_tty);
    KeptConsole quiet;
    scratch.console = &quiet;
    if (rw::vc_load(scratch) != 0 || rw::romdef_find(scratch, part) != 1) {
      std::printf("part %s is not in the example catalogue\n", part.c_str());
      return 2;
    }
    part_bytes = static_cast<std::size_t>(rw::maxad1b_of(scratch.device.setup)) + 1;
  }
  const std::size_t kBytes = part_bytes;
  std::vector<uint8_t> image(kBytes);
  for (std::size_t a = 0; a < kBytes; ++a)
    image[a] = static_cast<uint8_t>((a & 0xFF) ^ (((a >> 8) * 0x1D + (a >> 16)) & 0xFF));
  std::ofstream("IMAGE.BIN", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(kBytes));

  rw::Context cx(rw::Program::romwriter_tty);
  KeptConsole console;
  rw::SystemClock clock;
  rw::TtyFrontEnd fe(cx);
  rw::SimSettings settings;
  settings.image.clear();  // the part lives in memory only
  rw::SimBoard board(&cx.device.setup, settings);
  console.board = &board;
  cx.console = &console;
  cx.clock = &clock;
  cx.fe = &fe;
  cx.port = &board;

  const std::string r = "-R" + part;
  const char* args[] = {r.c_str(), "-MW", "-S1", "-TIMAGE.BIN", "-LA",
                        "-X0",     "-Y",  "-Z0", "-C",          "-Q"};
  const double t0 = cpu_seconds();
  int status = 0;
  try {
    status = rw::run_program(cx, args);
  } catch (const rw::ProgramExit& e) {
    status = e.status;
  }
  const double cpu = cpu_seconds() - t0;

  // The pass before programming alone, with the job the Write left behind
  // (read medium, file, window, alignment): what it adds to the Write.
  const int passes = 5;
  const double p0 = cpu_seconds();
  int pre = 0;
  console.out.clear();
  cx.job.Maxad1b_wt = rw::maxad1b_of(cx.device.setup);  // the part is the sink, as in the Write
  for (int i = 0; i < passes; ++i) pre |= rw::write_source_check(cx);
  if (pre != 0) std::printf("%s\n", console.out.c_str());
  const double pre_pass = (cpu_seconds() - p0) / passes;

  const rw::SimCounters& c = board.counters();
  const int64_t write_ns = console.verify_start_ns >= 0 ? console.verify_start_ns : c.virtual_ns;
  const double bytes = static_cast<double>(board.contents().size());
  const std::vector<uint8_t>& socket = board.contents();
  const bool same = !socket.empty() && socket.size() <= kBytes &&
                    std::equal(socket.begin(), socket.end(), image.begin());
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(dir);

  std::printf("part %s, %.0f bytes, Write + All address verify, exit status %d, socket %s\n",
              part.c_str(), bytes, status, same ? "holds the image" : "DIFFERS from the image");
  if (bytes <= 0) return 1;
  std::printf("host CPU time      %8.3f s   %7.3f us per device byte (target < 1 us)\n", cpu,
              cpu * 1e6 / bytes);
  std::printf("pre-pass           %8.4f s   %6.2f %% of the Write's host time (target < 10 %%)%s\n",
              pre_pass, 100.0 * pre_pass / cpu, pre == 0 ? "" : ", FAILED");
  std::printf("port accesses      %8.1f per byte (%.0f out, %.0f in)\n",
              static_cast<double>(c.outs + c.ins) / bytes, static_cast<double>(c.outs),
              static_cast<double>(c.ins));
  std::printf(
      "virtual device time %7.1f s  (timer %.1f s in %llu periods, %llu pulse periods;"
      " bus cycles the rest)\n",
      static_cast<double>(c.virtual_ns) / 1e9, static_cast<double>(c.timer_ns) / 1e9,
      static_cast<unsigned long long>(c.periods), static_cast<unsigned long long>(c.pulses));
  std::printf("  write pass         %7.1f s\n", static_cast<double>(write_ns) / 1e9);
  if (c.eeprom_cycles != 0) {
    std::printf("EEPROM write cycles %llu (%.2f per 64-byte page)\n",
                static_cast<unsigned long long>(c.eeprom_cycles),
                static_cast<double>(c.eeprom_cycles) / (bytes / 64));
  }
  std::printf("broken part rules   %llu (and %llu warnings)\n",
              static_cast<unsigned long long>(c.violations()),
              static_cast<unsigned long long>(c.rules.warnings()));
  return status == 5 && same ? 0 : 1;
}

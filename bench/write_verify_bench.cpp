// Write with its "All address verify" pass of whole parts on the simulated
// board with virtual time, run by romwriter_tty's own start-up, command loop
// and line front end, for two images of the part's size:
//
//   pattern    a test pattern over every byte (few FFh bytes)
//   firmware   what a firmware image looks like: code and tables in the
//              lower 40 %, FFh padding above, a vector table at the top
//
// For each run it prints the host CPU time per device byte, the pass before
// programming, the port accesses per byte, the device time that passed on
// the board (all of it and the write pass alone), the bytes left unpulsed
// and, for an EEPROM, its write cycles per page; then a table of board time
// against the limit of the part's data sheet: the typical pulse time each
// byte that is not FFh needs, 5 ms per EEPROM page, 2 bus cycles per byte.
//
//   write_verify_bench [--image=pattern|firmware|both] [PART...]
//
// (default: 27C256 27C010 27C080 2716 AT28C256, both images.) Each run is
// made with the default, the fast and the exact sequences, and the closing
// table sets their board times side by side.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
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
#include "core/board/board_dac.h"
#include "core/board/class_traits.h"
#include "core/board/part_datasheet.h"
#include "core/device/category_table.h"
#include "core/device/romdef_catalogue.h"
#include "core/device/vc_load.h"
#include "core/job/operations/operations.h"
#include "core/job/startup.h"
#include "platform/sim/sim_board.h"
#include "platform/system_clock.h"
#include "tty/tty_front_end.h"

namespace {

namespace fs = std::filesystem;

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
  void write_error(std::string_view text) override { err.append(text); }
  std::optional<std::string> read_line() override { return std::nullopt; }
  std::string out;
  std::string err;
  const rw::BoardPort* board = nullptr;
  int64_t verify_start_ns = -1;
};

double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

std::vector<uint8_t> pattern_image(std::size_t bytes) {
  std::vector<uint8_t> image(bytes);
  for (std::size_t a = 0; a < bytes; ++a)
    image[a] = static_cast<uint8_t>((a & 0xFF) ^ (((a >> 8) * 0x1D + (a >> 16)) & 0xFF));
  return image;
}

// Code and tables in the lower 40 %, FFh above, 32 little-endian vectors
// into the code at the top. The code is a seeded mix of instruction bytes,
// jump tables, text and zero-filled data, as a linker lays them out.
std::vector<uint8_t> firmware_image(std::size_t bytes) {
  std::vector<uint8_t> image(bytes, 0xFF);
  const std::size_t code_end = bytes * 4 / 10;
  uint32_t x = 0x2545F491u;
  const auto next = [&x] {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  };
  static const char kText[] = "Copyright (C) 1991 ROM MONITOR V2.3\0Press any key\0ERROR %04X\0";
  for (std::size_t a = 0; a < code_end;) {
    const uint32_t kind = next() % 16;
    const std::size_t run = std::min<std::size_t>(code_end - a, 16 + next() % 240);
    for (std::size_t i = 0; i < run; ++i, ++a) {
      uint8_t b;
      if (kind < 11) {  // instructions
        b = static_cast<uint8_t>(next() >> 24);
      } else if (kind < 13) {  // a jump table of words into the code
        const uint32_t target =
            static_cast<uint32_t>((a / 2 * 37) % std::max<std::size_t>(code_end, 1));
        b = static_cast<uint8_t>((i & 1) ? target >> 8 : target);
      } else if (kind < 15) {  // text
        b = static_cast<uint8_t>(kText[(a + i) % (sizeof kText - 1)]);
      } else {  // zero-filled data
        b = 0;
      }
      image[a] = b;
    }
  }
  const std::size_t vectors = std::min<std::size_t>(64, bytes - code_end);
  for (std::size_t i = 0; i < vectors; i += 2) {
    const uint32_t target = static_cast<uint32_t>(next() % std::max<std::size_t>(code_end, 1));
    image[bytes - vectors + i] = static_cast<uint8_t>(target);
    image[bytes - vectors + i + 1] = static_cast<uint8_t>(target >> 8);
  }
  return image;
}

struct Run {
  std::string part;
  std::string image;
  bool ok = false;
  double board_s = 0;
  double limit_s = 0;
  double accesses = 0;
  long long not_pulsed = 0;
  unsigned long long broken = 0;
};

// The figure after `key` in the program's summary lines (the first one).
long long figure_after(const std::string& text, const std::string& key) {
  const std::size_t at = text.find(key);
  return at == std::string::npos ? 0 : std::atoll(text.c_str() + at + key.size());
}

const char* sequences_name(rw::Sequences s) {
  switch (s) {
    case rw::Sequences::fast:
      return "fast";
    case rw::Sequences::exact:
      return "exact";
    case rw::Sequences::standard:
      break;
  }
  return "default";
}

Run run_one(const std::string& part, const std::string& kind, rw::Sequences sequences) {
  Run r{part, kind};
  std::string tmpl = (fs::temp_directory_path() / "romw-bench-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) return r;
  const fs::path dir = tmpl;
  fs::copy(fs::path(ROMW_SOURCE_DIR) / "examples", dir, fs::copy_options::recursive);
  fs::current_path(dir);

  rw::RomCategory row{};
  {
    rw::Context scratch(rw::Program::romwriter_tty);
    KeptConsole quiet;
    scratch.console = &quiet;
    if (rw::vc_load(scratch) != 0 || rw::romdef_find(scratch, part) != 1) {
      std::printf("part %s is not in the example catalogue\n", part.c_str());
      fs::current_path(fs::temp_directory_path());
      fs::remove_all(dir);
      return r;
    }
    row = scratch.device.setup;
  }
  const std::size_t bytes = static_cast<std::size_t>(rw::maxad1b_of(row)) + 1;
  const std::vector<uint8_t> image =
      kind == "firmware" ? firmware_image(bytes) : pattern_image(bytes);
  std::ofstream("IMAGE.BIN", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(bytes));

  rw::Context cx(rw::Program::romwriter_tty);
  KeptConsole console;
  rw::SystemClock clock;
  rw::TtyFrontEnd fe(cx);
  rw::SimSettings settings;
  settings.image.clear();  // the part lives in memory only
  settings.sequences = sequences;
  rw::SimBoard board(&cx.device.setup, settings);
  console.board = &board;
  cx.console = &console;
  cx.clock = &clock;
  cx.fe = &fe;
  cx.port = &board;

  const std::string arg_r = "-R" + part;
  const char* args[] = {arg_r.c_str(), "-MW", "-S1", "-TIMAGE.BIN", "-LA",
                        "-X0",         "-Y",  "-Z0", "-C",          "-Q"};
  const double t0 = cpu_seconds();
  int status = 0;
  try {
    status = rw::run_program(cx, args);
  } catch (const rw::ProgramExit& e) {
    status = e.status;
  }
  const double cpu = cpu_seconds() - t0;
  r.not_pulsed = figure_after(console.err, "no pulse for ");
  const std::string run_err = console.err;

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
  const std::vector<uint8_t>& socket = board.contents();
  const bool same =
      socket.size() == bytes && std::equal(socket.begin(), socket.end(), image.begin());
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(dir);

  // The limit of the part's data sheet for this image, with the need of a
  // byte at the Vpp the job programmed with.
  const rw::PartDatasheet& sheet = rw::part_datasheet(row.sheet);
  const double vpp_factor = std::exp2(
      static_cast<double>(sheet.vpp_nominal_mv - rw::dac_code_mv(cx.device.setup.vpp_code)) /
      250.0);
  const double need_s =
      static_cast<double>(sheet.need_min_ns + sheet.need_max_ns) / 2e9 * vpp_factor;
  const auto programmed = static_cast<double>(
      bytes - static_cast<std::size_t>(std::count(image.begin(), image.end(), uint8_t{0xFF})));
  r.limit_s = 2e-6 * static_cast<double>(bytes);
  if (rw::class_traits(row.alg).page_write) {
    r.limit_s += 5e-3 * static_cast<double>((bytes + 63) / 64);
  } else {
    r.limit_s += need_s * programmed;
  }
  const double n = static_cast<double>(bytes);
  r.ok = status == 5 && same;
  r.board_s = static_cast<double>(c.virtual_ns) / 1e9;
  r.accesses = static_cast<double>(c.outs + c.ins) / n;
  r.broken = c.violations();

  std::printf(
      "part %s, %s image, %s sequences, %zu bytes, Write + All address verify, exit status %d, "
      "socket %s\n",
      part.c_str(), kind.c_str(), sequences_name(sequences), bytes, status,
      same ? "holds the image" : "DIFFERS from the image");
  std::printf("  host CPU time      %8.3f s   %7.3f us per device byte (target < 1 us)\n", cpu,
              cpu * 1e6 / n);
  std::printf(
      "  pre-pass           %8.4f s   %6.2f %% of the Write's host time (target < 10 %%)%s\n",
      pre_pass, 100.0 * pre_pass / cpu, pre == 0 ? "" : ", FAILED");
  std::printf("  port accesses      %8.1f per byte (%.0f out, %.0f in)\n", r.accesses,
              static_cast<double>(c.outs), static_cast<double>(c.ins));
  std::printf(
      "  board time         %8.1f s  (timer %.1f s in %llu periods, %llu pulse periods;"
      " bus cycles the rest)\n",
      r.board_s, static_cast<double>(c.timer_ns) / 1e9, static_cast<unsigned long long>(c.periods),
      static_cast<unsigned long long>(c.pulses));
  std::printf("    write pass       %8.1f s, %lld bytes not pulsed\n",
              static_cast<double>(write_ns) / 1e9, r.not_pulsed);
  if (c.eeprom_cycles != 0) {
    std::printf("  EEPROM write cycles %llu (%.2f per 64-byte page)\n",
                static_cast<unsigned long long>(c.eeprom_cycles),
                static_cast<double>(c.eeprom_cycles) / (n / 64));
  }
  std::printf("  broken part rules  %llu (and %llu warnings)\n", r.broken,
              static_cast<unsigned long long>(c.rules.warnings()));
  if (!r.ok || r.broken != 0) std::printf("%s", run_err.c_str());
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> images{"pattern", "firmware"};
  std::vector<std::string> parts;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--image=", 0) == 0) {
      const std::string which = a.substr(8);
      if (which != "both") images = {which};
    } else {
      parts.push_back(a);
    }
  }
  if (parts.empty()) parts = {"27C256", "27C010", "27C080", "2716", "AT28C256"};

  constexpr rw::Sequences kSettings[3] = {rw::Sequences::standard, rw::Sequences::fast,
                                          rw::Sequences::exact};
  struct Row {
    Run run[3];
  };
  std::vector<Row> rows;
  for (const std::string& part : parts) {
    for (const std::string& image : images) {
      Row row;
      for (int i = 0; i < 3; ++i) row.run[i] = run_one(part, image, kSettings[i]);
      rows.push_back(row);
    }
  }
  std::printf(
      "\n| part | image | default | fast | exact | limit | default / limit | accesses per byte "
      "(default, fast, exact) | bytes not pulsed | verified | broken rules |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
  bool all = true;
  for (const Row& row : rows) {
    const Run& d = row.run[0];
    bool ok = true;
    unsigned long long broken = 0;
    for (const Run& r : row.run) {
      ok = ok && r.ok;
      broken += r.broken;
    }
    std::printf(
        "| %s | %s | %.3f s | %.3f s | %.3f s | %.2f s | %.2fx | %.1f, %.1f, %.1f | %lld | %s | "
        "%llu |\n",
        d.part.c_str(), d.image.c_str(), d.board_s, row.run[1].board_s, row.run[2].board_s,
        d.limit_s, d.board_s / d.limit_s, d.accesses, row.run[1].accesses, row.run[2].accesses,
        d.not_pulsed, ok ? "yes" : "NO", broken);
    all = all && ok && broken == 0;
  }
  return all ? 0 : 1;
}

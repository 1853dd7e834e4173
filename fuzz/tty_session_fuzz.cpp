// A whole romwriter_tty session driven by fuzzed standard input: start-up,
// the command loop, every prompt and operation, against the simulated board
// (part kept in memory) in a scratch directory holding the example
// configuration and a few image files. The first input line is the command
// line (split at blanks). The session ends with an exit status of 0, 3 or
// 5 (1 only after a configuration or internal fault, which the seeds do not
// contain), and touches no file outside its directory.
#include <signal.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "core/base/services/program_exit.h"
#include "core/base/state/context.h"
#include "core/job/startup.h"
#include "platform/sim/sim_board.h"
#include "support/fixed_clock.h"
#include "support/fixtures.h"
#include "support/fuzz_check.h"
#include "support/workspace.h"
#include "tty/tty_front_end.h"

namespace {

void put_file(const char* name, const std::string& bytes) {
  std::FILE* f = std::fopen(name, "wb");
  FUZZ_CHECK(f != nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::string ihex_line(int type, unsigned address, const std::string& data) {
  unsigned sum = static_cast<unsigned>(data.size()) + (address >> 8) + (address & 0xFF) +
                 static_cast<unsigned>(type);
  char buf[8];
  std::string out = ":";
  auto hex2 = [&](unsigned v) {
    std::snprintf(buf, sizeof buf, "%02X", v & 0xFF);
    out += buf;
  };
  hex2(static_cast<unsigned>(data.size()));
  hex2(address >> 8);
  hex2(address);
  hex2(static_cast<unsigned>(type));
  for (char ch : data) {
    hex2(static_cast<unsigned char>(ch));
    sum += static_cast<unsigned char>(ch);
  }
  hex2(0x100 - (sum & 0xFF));
  return out + "\r\n";
}

void make_images() {
  std::string bin(0x800, '\0');
  for (size_t i = 0; i < bin.size(); ++i) bin[i] = static_cast<char>((i * 7 + 3) & 0xFF);
  put_file("IN.BIN", bin);
  std::string hex;
  for (unsigned a = 0; a < 0x100; a += 16) hex += ihex_line(0, a, bin.substr(a, 16));
  hex += ":00000001FF\r\n";
  put_file("IN.HEX", hex);
  put_file("IN.S",
           "S00600004844521B\r\nS1130000000102030405060708090A0B0C0D0E0F74\r\n"
           "S9030000FC\r\n");
}

// File names and paths typed in the session stay inside the scratch directory.
std::string contained(std::string line) {
  for (char& c : line) {
    if (c == '/' || c == '\\') c = '_';
  }
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A runaway binary writer meets a small disk limit instead of filling the disk.
  signal(SIGXFSZ, SIG_IGN);
  rlimit lim{8 << 20, 8 << 20};
  setrlimit(RLIMIT_FSIZE, &lim);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rw::fuzz::Workspace& ws = rw::fuzz::Workspace::get();
  ws.reset();
  make_images();

  std::vector<std::string> lines;
  std::string cur;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      lines.push_back(contained(cur));
      cur.clear();
    } else {
      cur.push_back(static_cast<char>(data[i]));
    }
  }
  if (!cur.empty()) lines.push_back(contained(cur));
  std::vector<std::string> args;
  if (!lines.empty()) {
    std::string word;
    for (char c : lines.front() + " ") {
      if (c == ' ') {
        if (!word.empty()) args.push_back(word);
        word.clear();
      } else {
        word.push_back(c);
      }
    }
    lines.erase(lines.begin());
  }
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());

  rw::Context cx{rw::Program::romwriter_tty};
  rw::test::ScriptConsole console(std::deque<std::string>(lines.begin(), lines.end()));
  rw::test::FixedClock clock;
  rw::TtyFrontEnd fe(cx);
  rw::SimSettings settings;
  settings.image.clear();  // the part lives in memory only
  settings.erase = true;
  rw::SimBoard board(&cx.device.setup, settings);
  cx.console = &console;
  cx.clock = &clock;
  cx.fe = &fe;
  cx.port = &board;
  cx.buffer.host_limit = 4 << 20;  // -G asks for any size; this host has 4 MiB

  int status = -1;
  try {
    status = rw::run_program(cx, std::span<const char* const>(argv.data(), argv.size()));
  } catch (const rw::ProgramExit& e) {
    status = e.status;
  }
  FUZZ_CHECK(status == 0 || status == 1 || status == 3 || status == 5);
  return 0;
}

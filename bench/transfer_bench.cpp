// Converts images through the transfer engine and the file media, the way a
// Copy job does, and reports the time and the peak memory of each run.
//
//   transfer_bench make-image FILE MIB        writes a MIB MiB test image
//   transfer_bench CONVERSION IN OUT          one conversion
//   transfer_bench all DIR [MIB]              image (default 64 MiB) and every conversion
//
// Conversions: bin2hex (Intel hex 32), hex2bin, bin2srec, srec2bin, bin2even
// (binary to binary with alignment D0, the even bytes).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/state/context.h"
#include "core/base/state/job_params.h"
#include "core/transfer/job_files.h"
#include "core/transfer/media/media_binding.h"
#include "core/transfer/transfer.h"
#include "platform/hex_path_setting.h"

namespace {

// romwriter_tty medium codes.
constexpr int16_t kBinary = 1, kSformat = 2, kIhex32 = 6;

struct Conversion {
  const char* name;
  int16_t read_code;
  int16_t write_code;
  bool even_bytes;
};

constexpr Conversion kConversions[] = {
    {"bin2hex", kBinary, kIhex32, false},   {"hex2bin", kIhex32, kBinary, false},
    {"bin2srec", kBinary, kSformat, false}, {"srec2bin", kSformat, kBinary, false},
    {"bin2even", kBinary, kBinary, true},
};

const Conversion* find_conversion(const std::string& name) {
  for (const auto& c : kConversions) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

long peak_kib() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// The hex path ROMW_HEX_PATH chooses on this processor (a refusal on stderr).
rw::HexPath hex_path() {
  const rw::HexPathChoice choice =
      rw::hex_path_named(std::getenv(rw::kHexPathEnvironment), rw::best_hex_path());
  if (!choice.refusal.empty()) std::fputs(choice.refusal.c_str(), stderr);
  return choice.path;
}

const char* hex_path_name(rw::HexPath p) {
  return p == rw::HexPath::scalar ? "scalar" : p == rw::HexPath::sse2 ? "sse2" : "avx2";
}

// One Copy job from `in` to `out`; the elapsed seconds, or a negative value.
double convert(const Conversion& c, const std::string& in, const std::string& out,
               rw::HexPath path) {
  rw::Context cx(rw::Program::romwriter_tty);
  cx.media.hex_path = path;
  rw::JobParams& job = cx.job;
  job.read_fmt = c.read_code;
  job.write_fmt = c.write_code;
  job.read_name = in;
  job.write_name = out;
  job.top_adrs = 0;
  job.total_ad_n = rw::kTotalAll;
  job.ofst_wt = 0;
  // Alignment A (111000) or D0 (121000).
  job.rom_width = 1;
  job.elmnt_rd = c.even_bytes ? 2 : 1;
  job.elmnt_rd_msk = static_cast<int16_t>(job.elmnt_rd - 1);
  job.elmnt_wt = 1;
  job.almnt = {0, -1, -1, -1};
  auto start = std::chrono::steady_clock::now();
  if (rw::bind_read_medium(cx, job.read_fmt) != 0 ||
      rw::bind_write_medium(cx, job.write_fmt) != 0 || rw::open_read_file(cx) != 0 ||
      rw::open_write_file(cx) != 0) {
    std::fprintf(stderr, "%s: cannot open %s or %s\n", c.name, in.c_str(), out.c_str());
    return -1;
  }
  int r = rw::transfer(cx);
  rw::close_job_files(cx);
  auto end = std::chrono::steady_clock::now();
  if (r != 0) {
    std::fprintf(stderr, "%s: transfer failed\n", c.name);
    return -1;
  }
  return std::chrono::duration<double>(end - start).count();
}

bool make_image(const std::string& path, long mib) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  std::vector<unsigned char> block(1 << 20);
  uint32_t x = 12345;
  for (long m = 0; m < mib; ++m) {
    for (auto& b : block) {
      x = x * 1103515245u + 12345u;
      b = static_cast<unsigned char>(x >> 16);
    }
    if (std::fwrite(block.data(), 1, block.size(), f) != block.size()) {
      std::fclose(f);
      return false;
    }
  }
  return std::fclose(f) == 0;
}

int usage() {
  std::fprintf(stderr,
               "usage: transfer_bench make-image FILE MIB\n"
               "       transfer_bench bin2hex|hex2bin|bin2srec|srec2bin|bin2even IN OUT\n"
               "       transfer_bench all DIR [MIB]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string what = argv[1];
  if (what == "make-image" && argc == 4) return make_image(argv[2], std::atol(argv[3])) ? 0 : 1;
  if (const Conversion* c = find_conversion(what); c != nullptr && argc == 4) {
    const rw::HexPath path = hex_path();
    double s = convert(*c, argv[2], argv[3], path);
    if (s < 0) return 1;
    std::printf("%-9s %8.3f s  peak %ld KiB  hex %s\n", c->name, s, peak_kib(),
                hex_path_name(path));
    return 0;
  }
  if (what == "all" && (argc == 3 || argc == 4)) {
    std::string dir = argv[2];
    long mib = argc == 4 ? std::atol(argv[3]) : 64;
    if (!make_image(dir + "/image.bin", mib)) return 1;
    struct Step {
      const char* name;
      const char* in;
      const char* out;
    };
    const Step steps[] = {{"bin2hex", "image.bin", "ours.hex"},
                          {"hex2bin", "ours.hex", "hex.bin"},
                          {"bin2srec", "image.bin", "ours.s"},
                          {"srec2bin", "ours.s", "srec.bin"},
                          {"bin2even", "image.bin", "even.bin"}};
    const rw::HexPath path = hex_path();
    for (const auto& s : steps) {
      double t = convert(*find_conversion(s.name), dir + "/" + s.in, dir + "/" + s.out, path);
      if (t < 0) return 1;
      std::printf("%-9s %8.3f s  %7.1f MiB/s of image\n", s.name, t, static_cast<double>(mib) / t);
    }
    std::printf("peak memory %ld KiB\n", peak_kib());
    return 0;
  }
  return usage();
}

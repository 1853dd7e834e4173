// The diagnosis after a failed compare, run as the operator would: a part
// image with one fault laid over it (a folded address line, a data line
// cleared, another lane of the image, a wrong odd byte, cells stuck at a
// level) in the simulated socket, then a Verify or a Write. Each names its
// line or lane on standard error after the run's own lines; a good part and
// a single stuck cell name none; standard output is never touched. With
// --diagnose the window is read once more: the diagnosis sees every
// difference, while the status, standard output and the reports stay those
// of the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "support/outcome_cases.h"
#include "tty_run.h"

namespace rw {
namespace {

using test::run_tty;
using test::TtyResult;
using test::without_times;
using test::Workspace;

bool has(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

// The diagnosis lines of standard error.
std::vector<std::string> diagnosis_of(const std::string& err) {
  std::vector<std::string> lines;
  for (std::size_t at = err.find("Diagnosis: "); at != std::string::npos;
       at = err.find("Diagnosis: ", at + 1))
    lines.push_back(err.substr(at, err.find('\n', at) - at));
  return lines;
}

constexpr std::size_t k27C256 = 0x8000;
constexpr std::size_t k27C1024 = 0x20000;

struct DiagnosisCase {
  const char* what;
  const char* device;
  const char* mode;   // -M
  const char* align;  // -L
  std::size_t part_size;
  // The image file and, made from it, what the socket holds.
  std::function<std::string()> image;
  std::function<std::string(const std::string&)> part;
  const char* sim;   // more ROMW_SIM settings
  const char* said;  // the first diagnosis line; nullptr: none
  const char* ends;  // how it ends (the socket pin); nullptr: said alone tells
};

std::string blank(std::size_t n) { return std::string(n, '\xFF'); }

// The first 16 cells of a blank part read what pattern(n, 5) wants there
// with D7 at 1: they look blank enough for the check, and no pulse can
// clear D7.
const char* d7_reads_one_in_first_block() {
  static const std::string sim = [] {
    const std::string img = test::pattern(16, 5);
    std::string s;
    char cell[16];
    for (int a = 0; a < 16; ++a) {
      std::snprintf(cell, sizeof cell, " stuck=%x:%x", a,
                    static_cast<unsigned>(
                        static_cast<unsigned char>(img[static_cast<std::size_t>(a)]) | 0x80));
      s += cell;
    }
    return s;
  }();
  return sim.c_str();
}

std::string image_256() { return test::pattern(k27C256, 3); }
// Bytes that change with every address bit (a multiplicative hash): no two
// lanes or halves differ in one bit only, nor hold one another's bits.
std::string hashed(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t a = 0; a < n; ++a)
    s[a] = static_cast<char>((static_cast<uint32_t>(a) * 2654435761u) >> 13);
  return s;
}
std::string image_1024() { return hashed(k27C1024); }
std::string same(const std::string& img) { return img; }
std::string blank_256(const std::string&) { return std::string(k27C256, '\xFF'); }
std::string blank_1024(const std::string&) { return std::string(k27C1024, '\xFF'); }

const std::vector<DiagnosisCase>& cases() {
  static const std::vector<DiagnosisCase> table = {
      {"verify, A12 does not switch", "27C256", "V", "A", k27C256,
       [] { return test::pattern(k27C256, 3); },
       [](const std::string& img) {
         std::string p = img;
         for (std::size_t a = 0; a < p.size(); ++a) p[a] = img[a & ~std::size_t{0x1000}];
         return p;
       },
       "",
       "Diagnosis: address line A12 does not switch: the data of 0000-0fff reads back at "
       "1000-1fff",
       nullptr},
      {"verify, D3 reads 0", "27C256", "V", "A", k27C256, [] { return test::pattern(k27C256, 3); },
       [](const std::string& img) {
         std::string p = img;
         for (char& c : p) c = static_cast<char>(c & ~0x08);
         return p;
       },
       "", "Diagnosis: data line D3 reads 0 at all ", nullptr},
      {"verify, a part of a lane set holding lane 2 where its job is lane 1", "27C256", "V", "G1",
       k27C256, [] { return test::pattern(4 * k27C256, 7); },
       [](const std::string& img) {
         std::string p(k27C256, '\0');
         for (std::size_t a = 0; a < p.size(); ++a) p[a] = img[4 * a + 2];
         return p;
       },
       "", "Diagnosis: this part holds lane 2 of 4; its job is lane 1", nullptr},
      {"verify, 16-bit part with wrong odd bytes", "27C1024", "V", "A", 0x20000,
       [] { return test::pattern(0x20000, 3); },
       [](const std::string& img) {
         std::string p = img;
         for (std::size_t a = 1; a < p.size(); a += 2) p[a] = static_cast<char>(p[a] ^ 0x5A);
         return p;
       },
       "", "Diagnosis: only the odd bytes (D8-D15) differ", nullptr},
      // A blank part whose D3 reads 0 looks programmed: the check before
      // the first pulse stops the Write and names the line.
      {"write, blank part with D3 reading 0", "27C256", "W", "A", k27C256,
       [] { return test::pattern(k27C256, 3); },
       [](const std::string&) { return std::string(k27C256, '\xF7'); }, "",
       "Diagnosis: data line D3 reads 0 at all ", nullptr},
      // D7 stuck at 1 in the first cells: "Can't writed" twice and the
      // programming stops; the verify pass then reads blank cells the
      // programming never reached, which tell nothing of D7: two
      // differences are too few.
      {"write, D7 reading 1 in the first block", "27C256", "W", "A", k27C256,
       [] { return test::pattern(k27C256, 5); }, [](const std::string&) { return blank(k27C256); },
       d7_reads_one_in_first_block(), nullptr, nullptr},
      // The socket's own faults, on a part written elsewhere (a Verify)
      // and on a blank part (a Write): the line and its pin.
      {"verify, socket D3 held at 0", "27C256", "V", "A", k27C256, image_256, same,
       "stuck_data=D3:0", "Diagnosis: data line D3 reads 0 at all ",
       ": a stuck or open data line (socket pin 15 on a 28-pin part)"},
      {"verify, socket pin 17 (D5) open", "27C256", "V", "A", k27C256, image_256, same,
       "open_pin=17", "Diagnosis: data line D5 reads 1 at all ",
       ": a stuck or open data line (socket pin 17 on a 28-pin part)"},
      {"verify, socket A12 held at 0", "27C256", "V", "A", k27C256, image_256, same,
       "stuck_addr=A12:0",
       "Diagnosis: address line A12 does not switch: the data of 0000-0fff reads back at "
       "1000-1fff (socket pin 2)",
       nullptr},
      {"write, socket D3 held at 0", "27C256", "W", "A", k27C256, image_256, blank_256,
       "stuck_data=D3:0", "Diagnosis: data line D3 reads 0 at all ",
       ": a stuck or open data line (socket pin 15 on a 28-pin part)"},
      {"write, socket A12 held at 0", "27C256", "W", "A", k27C256, image_256, blank_256,
       "stuck_addr=A12:0",
       "Diagnosis: address line A12 does not switch: 0000-0fff and 1000-1fff were programmed "
       "into the same cells (socket pin 2)",
       nullptr},
      {"write, socket pin 2 (A12) open", "27C256", "W", "A", k27C256, image_256, blank_256,
       "open_pin=2",
       "Diagnosis: address line A12 does not switch: 0000-0fff and 1000-1fff were programmed "
       "into the same cells (socket pin 2)",
       nullptr},
      {"verify, 16-bit part, socket D10 held at 0", "27C1024", "V", "A", k27C1024, image_1024, same,
       "stuck_data=D10:0", "Diagnosis: data line D10 reads 0 at all ",
       ": a stuck or open data line (socket pin 8 on a 40-pin part)"},
      {"verify, 16-bit part, socket A3 held at 0", "27C1024", "V", "A", k27C1024, image_1024, same,
       "stuck_addr=A3:0",
       "Diagnosis: address line A3 does not switch: the data of 0000-000f reads back at "
       "0010-001f (socket pin 24)",
       nullptr},
      {"write, 16-bit part, socket D10 held at 0", "27C1024", "W", "A", k27C1024, image_1024,
       blank_1024, "stuck_data=D10:0", "Diagnosis: data line D10 reads 0 at all ",
       ": a stuck or open data line (socket pin 8 on a 40-pin part)"},
      {"write, 16-bit part, socket A3 held at 1", "27C1024", "W", "A", k27C1024, image_1024,
       blank_1024, "stuck_addr=A3:1",
       "Diagnosis: address line A3 does not switch: 0000-000f and 0010-001f were programmed "
       "into the same cells (socket pin 24)",
       nullptr},
      // A two-part lane set (a 16-bit image on two 8-bit parts): the part of
      // the even bytes in the socket of the odd ones.
      {"verify, the part of lane 0 where lane 1 belongs", "27C256", "V", "D1", k27C256,
       [] { return hashed(2 * k27C256); },
       [](const std::string& img) {
         std::string p(k27C256, '\0');
         for (std::size_t a = 0; a < p.size(); ++a) p[a] = img[2 * a];
         return p;
       },
       "", "Diagnosis: this part holds lane 0 of 2; its job is lane 1", nullptr},
      // Crossed data lines: a Write and a Verify on the same socket agree.
      {"write, socket D1 and D2 crossed", "27C256", "W", "A", k27C256, image_256, blank_256,
       "swapped_data=D1:D2", nullptr, nullptr},
      // Held at 1, a data line fails two bytes of the programming, which
      // then stops: too few to tell.
      {"write, socket D5 held at 1", "27C256", "W", "A", k27C256, image_256, blank_256,
       "stuck_data=D5:1", nullptr, nullptr},
      {"verify, a good part", "27C256", "V", "A", k27C256, [] { return test::pattern(k27C256, 3); },
       [](const std::string& img) { return img; }, "", nullptr, nullptr},
      {"verify, one stuck cell", "27C256", "V", "A", k27C256,
       [] { return test::pattern(k27C256, 3); }, [](const std::string& img) { return img; },
       "stuck=123:00", nullptr, nullptr},
  };
  return table;
}

TtyResult run_case(const Workspace& ws, const DiagnosisCase& c, bool diagnose) {
  const std::string img = c.image();
  ws.write("img.bin", img);
  ws.write("part.bin", c.part(img));
  std::vector<std::string> args = {std::string("-R") + c.device,
                                   std::string("-M") + c.mode,
                                   "-S1",
                                   "-Timg.bin",
                                   std::string("-L") + c.align,
                                   "-X0",
                                   "-Y",
                                   "-Z0",
                                   "-C",
                                   "-Q"};
  if (c.mode[0] == 'V') args.insert(args.begin() + 2, "-I1");
  if (diagnose) args.push_back("--diagnose");
  return run_tty(ws, args, "", {std::string("ROMW_SIM=image=part.bin ") + c.sim});
}

TEST(DiagnosisE2e, NamesTheLineOrTheLaneAfterTheRunsOwnLines) {
  for (const DiagnosisCase& c : cases()) {
    SCOPED_TRACE(c.what);
    Workspace ws;
    const TtyResult r = run_case(ws, c, false);
    const std::vector<std::string> said = diagnosis_of(r.err);
    EXPECT_FALSE(has(r.out, "Diagnosis")) << r.out;
    if (c.said == nullptr) {
      EXPECT_TRUE(said.empty()) << r.err;
      continue;
    }
    ASSERT_FALSE(said.empty()) << r.out << r.err;
    EXPECT_TRUE(said[0].starts_with(c.said)) << said[0];
    if (c.ends != nullptr) {
      EXPECT_TRUE(said[0].ends_with(c.ends)) << said[0];
    }
    // After the run's own lines: only diagnosis lines follow, then the
    // Result line.
    const std::string tail = r.err.substr(r.err.find("Diagnosis: "));
    EXPECT_EQ(tail.substr(tail.rfind("\nResult: ") + 1), r.err.substr(r.err.rfind("Result: ")));
    for (std::size_t at = 0; at < tail.rfind("\nResult: "); at = tail.find('\n', at) + 1)
      EXPECT_TRUE(tail.substr(at).starts_with("Diagnosis: ")) << r.err;
  }
}

// The number of differences a data-line sentence counts.
long counted(const std::string& line) {
  const std::size_t at = line.find(" at all ");
  return at == std::string::npos ? -1 : std::stol(line.substr(at + 8));
}

std::string without_diagnosis(std::string err) {
  for (std::size_t at = err.find("Diagnosis: "); at != std::string::npos;
       at = err.find("Diagnosis: "))
    err.erase(at, err.find('\n', at) + 1 - at);
  return err;
}

// A job log record without what varies from run to run: the clock, the
// run's id, the device time (the board's clock runs on through the extra
// read).
std::string without_clock(std::string record) {
  for (const char* key :
       {"\"time\":", "\"run\":", "\"start\":", "\"end\":", "\"device_time_s\":"}) {
    const std::size_t at = record.find(key);
    if (at != std::string::npos) record.erase(at, record.find(',', at) + 1 - at);
  }
  return record;
}

struct DiagnoseCase {
  const char* what;
  const char* device;
  std::size_t part_size;
  const char* format;  // -S
  const char* file;
  // The image file's bytes, from the image.
  std::function<std::string(const std::string&)> file_bytes;
  std::size_t reached;  // the bytes of the image the extra read reaches
};

TEST(DiagnosisE2e, DiagnoseReadsTheWindowAgainAndLeavesTheRunsReports) {
  const std::vector<DiagnoseCase> table = {
      {"binary", "27C256", k27C256, "1", "img.bin", [](const std::string& img) { return img; },
       k27C256},
      // Past FFFFh, where the job's write medium (Intel hex, bound again
      // when the Verify ended) would end.
      {"binary, a 128 KiB part", "27C010", 0x20000, "1", "img.bin",
       [](const std::string& img) { return img; }, 0x20000},
      // The run stops long before the last record, whose checksum is wrong;
      // the extra read meets it, and the run's reasons must not.
      {"Intel hex, the last record broken", "27C256", k27C256, "4", "img.hex",
       [](const std::string& img) {
         std::string hex = test::ihex_of(img);
         const std::size_t last = hex.rfind(":10");
         hex[last + 41] = hex[last + 41] == '0' ? '1' : '0';  // its checksum
         return hex;
       },
       k27C256 - 16},
  };
  for (const DiagnoseCase& c : table) {
    SCOPED_TRACE(c.what);
    const std::string img = test::pattern(c.part_size, 3);
    std::string part = img;
    for (char& ch : part) ch = static_cast<char>(ch & ~0x08);  // D3 reads 0
    long with_d3 = 0;
    for (std::size_t a = 0; a < c.reached; ++a) with_d3 += (img[a] & 0x08) != 0 ? 1 : 0;
    TtyResult runs[2];
    std::string logs[2];
    for (int diagnose = 0; diagnose < 2; ++diagnose) {
      Workspace ws;
      ws.write(c.file, c.file_bytes(img));
      ws.write("part.bin", part);
      std::vector<std::string> args = {std::string("-R") + c.device,
                                       "-MV",
                                       "-I1",
                                       std::string("-S") + c.format,
                                       std::string("-T") + c.file,
                                       "-LA",
                                       "-X0",
                                       "-Y",
                                       "-Z0",
                                       "-C",
                                       "-Q",
                                       "--log=job.jsonl"};
      if (diagnose != 0) args.push_back("--diagnose");
      runs[diagnose] = run_tty(ws, args, "", {"ROMW_SIM=image=part.bin"});
      logs[diagnose] = ws.read("job.jsonl");
    }
    const TtyResult& plain = runs[0];
    const TtyResult& diagnosed = runs[1];
    EXPECT_EQ(diagnosed.status, plain.status);
    EXPECT_EQ(without_times(diagnosed.out), without_times(plain.out));
    // Standard error without the diagnosis: the same lines (the summary, the
    // Result line with the run's reasons).
    EXPECT_EQ(without_diagnosis(diagnosed.err), without_diagnosis(plain.err));
    EXPECT_EQ(without_clock(logs[1]), without_clock(logs[0]));
    ASSERT_FALSE(logs[0].empty());
    // The run stopped after its first block; the extra read saw the part
    // as far as the source reads: every byte of the image with D3 set.
    ASSERT_EQ(diagnosis_of(diagnosed.err).size(), 1u) << diagnosed.err;
    EXPECT_EQ(counted(diagnosis_of(diagnosed.err)[0]), with_d3);
    ASSERT_EQ(diagnosis_of(plain.err).size(), 1u) << plain.err;
    EXPECT_LT(counted(diagnosis_of(plain.err)[0]), with_d3);
  }
}

}  // namespace
}  // namespace rw

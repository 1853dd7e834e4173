// The bulk path against the unit path: the same random jobs run twice, once
// with spans and once unit by unit, must leave the same files, buffer,
// messages, summary and result. The images have holes, jumps both ways,
// address records, long records, bad records, windows and offsets at every
// position inside a block, every alignment mode and sinks with limits; the
// buffer as a source too. The spans run on every path of the hex digits
// (scalar, SSE2, and AVX2 where the processor has it), each compared with
// the unit path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/transfer/buffer_memory.h"
#include "core/transfer/media/text_record.h"
#include "platform/hex_path_setting.h"
#include "support/line_status.h"
#include "transfer_fixture.h"

namespace rw {
namespace {

using test::TempDir;
using test::TransferJob;

// Random numbers of 32 bits.
struct Rng {
  std::mt19937 engine;
  uint32_t operator()() { return static_cast<uint32_t>(engine()); }
};

std::string hex2(unsigned v) {
  char b[4];
  std::snprintf(b, sizeof b, "%02X", v & 0xFF);
  return b;
}

std::string ihex_line(int type, unsigned address, const std::vector<uint8_t>& data, bool crlf,
                      bool bad_sum) {
  unsigned sum = static_cast<unsigned>(data.size()) + ((address >> 8) & 0xFF) + (address & 0xFF) +
                 static_cast<unsigned>(type);
  std::string s = ":" + hex2(static_cast<unsigned>(data.size())) + hex2(address >> 8) +
                  hex2(address) + hex2(static_cast<unsigned>(type));
  for (uint8_t b : data) {
    s += hex2(b);
    sum += b;
  }
  s += hex2((0x100 - (sum & 0xFF)) + (bad_sum ? 1 : 0));
  return s + (crlf ? "\r\n" : "\n");
}

std::string srec_line(int type, uint32_t address, const std::vector<uint8_t>& data, bool crlf,
                      bool bad_sum) {
  const int width = type == 1 || type == 9 ? 2 : type == 2 || type == 8 ? 3 : 4;
  unsigned count = static_cast<unsigned>(data.size() + static_cast<std::size_t>(width) + 1);
  unsigned sum = count;
  std::string s = "S" + std::to_string(type) + hex2(count);
  for (int i = width - 1; i >= 0; --i) {
    unsigned b = (address >> (8 * i)) & 0xFF;
    sum += b;
    s += hex2(b);
  }
  for (uint8_t b : data) {
    s += hex2(b);
    sum += b;
  }
  s += hex2(((sum ^ 0xFF) + (bad_sum ? 1 : 0)) & 0xFF);
  return s + (crlf ? "\r\n" : "\n");
}

// Bytes next to the digits' ranges and one with the top bit set: none is a
// digit, and a decoder whose range checks were one off (or left out, each
// giving 0 for what it rejects) would take it.
constexpr char kNonDigits[] = {'/', ':', '@', 'G', '`', 'g', '\xB0'};

// The line with one of its digits from `from` on (a "0", so that a decoder
// taking the character as 0 finds the checksum right) made a non-digit; the
// line as it was when the digits there hold no 0.
std::string spoil_digit(std::string line, std::size_t from, std::size_t digits, Rng& rng) {
  std::vector<std::size_t> zeros;
  for (std::size_t i = from; i < from + digits && i < line.size(); ++i)
    if (line[i] == '0') zeros.push_back(i);
  if (zeros.empty()) return line;
  line[zeros[rng() % zeros.size()]] = kNonDigits[rng() % std::size(kNonDigits)];
  return line;
}

std::vector<uint8_t> random_bytes(Rng& rng, std::size_t n) {
  std::vector<uint8_t> v(n);
  for (auto& b : v) b = static_cast<uint8_t>(rng());
  return v;
}

// Record lengths: mostly 16 or 32, some odd, some beyond one reader piece.
std::size_t record_length(Rng& rng) {
  switch (rng() % 8) {
    case 0:
      return 1 + rng() % 15;
    case 1:
      return 129 + rng() % 127;
    case 2:
      return 32;
    default:
      return 16;
  }
}

// The next record address: mostly the continuation, sometimes a gap (a hole
// or a whole jump) or a jump backwards.
uint32_t next_address(Rng& rng, uint32_t continuation) {
  switch (rng() % 40) {
    case 0:
      return continuation + 1 + rng() % 3;  // holes inside an element
    case 1:
      return continuation + 0x100 + rng() % 0x300;  // a jump forwards
    case 2:
      return continuation > 0x200 ? continuation - 0x100 - rng() % 0x100 : continuation;
    default:
      return continuation;
  }
}

std::string random_ihex(Rng& rng, bool with_errors) {
  std::string s;
  uint32_t address = rng() % 64;
  const bool crlf = rng() % 2 == 0;
  const int records = 200 + static_cast<int>(rng() % 400);
  uint32_t upper = 0;
  for (int r = 0; r < records; ++r) {
    const std::vector<uint8_t> data = random_bytes(rng, record_length(rng));
    // A linear address record where the address leaves its 64 KiB window.
    if ((address >> 16) != upper) {
      upper = address >> 16;
      s += ihex_line(4, 0, {static_cast<uint8_t>(upper >> 8), static_cast<uint8_t>(upper)}, crlf,
                     false);
    }
    const bool bad = with_errors && rng() % 300 == 0;
    if (with_errors && rng() % 300 == 0) s += ":10zz\n";  // not digits: a read error
    std::string line = ihex_line(0, address & 0xFFFF, data, crlf, bad);
    if (with_errors && rng() % 100 == 0) line = spoil_digit(line, 9, 2 * data.size(), rng);
    s += line;
    // A record that reaches past the window starts the next one from zero.
    address = next_address(rng, address + static_cast<uint32_t>(data.size()));
    if ((address & 0xFFFF) + 256 > 0x10000) address = (address | 0xFFFF) + 1;
  }
  return s + ":00000001FF\n";
}

std::string random_srec(Rng& rng, bool with_errors) {
  std::string s = "S0030000FC\n";
  uint32_t address = rng() % 64;
  const bool crlf = rng() % 2 == 0;
  const int records = 200 + static_cast<int>(rng() % 400);
  for (int r = 0; r < records; ++r) {
    const std::vector<uint8_t> data =
        random_bytes(rng, std::min<std::size_t>(record_length(rng), 250));
    const int type = address + data.size() <= 0x10000 && rng() % 3 == 0 ? 1 : rng() % 2 ? 2 : 3;
    const bool bad = with_errors && rng() % 300 == 0;
    std::string line = srec_line(type, address, data, crlf, bad);
    const std::size_t data_at = 4 + 2 * (type == 1 ? 2 : type == 2 ? 3 : 4);
    if (with_errors && rng() % 100 == 0) line = spoil_digit(line, data_at, 2 * data.size(), rng);
    s += line;
    address = next_address(rng, address + static_cast<uint32_t>(data.size()));
  }
  const bool end_record = !with_errors || rng() % 2 == 0;
  return s + (end_record ? "S70500000000FA\n" : "");
}

constexpr test::Alignment kAlignments[] = {
    test::kAlignA,  test::kAlignB,  test::kAlignC,    test::kAlignD0,
    test::kAlignD1, test::kAlignE0, test::kAlignE1,   test::kAlignG2,
    test::kAlignH0, test::kAlignH1, test::kAlignQuad,
};

// The buffer of the jobs that use it.
constexpr int32_t kBufferBytes = 0x10000;

struct Job {
  int16_t read_code;
  int16_t write_code;
  test::Alignment alignment;
  int32_t top_adrs;
  int32_t total_ad_n;
  int32_t ofst_wt;
  int32_t sink_limit;  // -1: the medium's own
};

struct Outcome {
  int result = 0;
  std::string file;
  std::vector<uint8_t> buffer;
  std::vector<std::string> lines;
  std::vector<std::string> notes;
  std::string console;
  TransferReport report;
  int16_t exit_code = 0;
  int16_t err_count = 0;
};

// Every path this processor runs.
std::vector<HexPath> hex_paths() {
  std::vector<HexPath> paths = {HexPath::scalar, HexPath::sse2};
  if (best_hex_path() == HexPath::avx2) paths.push_back(HexPath::avx2);
  return paths;
}

std::string path_name(HexPath p) {
  return p == HexPath::scalar ? "scalar" : p == HexPath::sse2 ? "sse2" : "avx2";
}

Outcome run_job(const Job& j, bool spans, HexPath hex = HexPath::sse2) {
  TransferJob t(Program::romwriter_tty);
  t.cx.media.span_path = spans;
  t.cx.media.hex_path = hex;
  test::set_alignment_fields(t.cx.job, j.alignment);
  t.cx.job.top_adrs = j.top_adrs;
  t.cx.job.total_ad_n = j.total_ad_n;
  t.cx.job.ofst_wt = j.ofst_wt;
  // The buffer, with a pattern, where the job reads or writes it.
  const bool memory = j.write_code == test::code::memory;
  const bool uses_buffer = memory || j.read_code == test::code::memory;
  t.cx.job.mem_size = uses_buffer ? kBufferBytes : 0;
  EXPECT_EQ(buffer_alloc(t.cx), 0);
  if (uses_buffer) {
    for (int32_t a = 0; a < kBufferBytes; ++a) t.cx.buffer.put(a, a * 7);
  }
  Outcome o;
  const std::string out = memory ? "" : "out.dat";
  t.cx.job.read_fmt = t.c(j.read_code);
  t.cx.job.write_fmt = t.c(j.write_code);
  t.cx.job.read_name = "src.dat";
  t.cx.job.write_name = out;
  EXPECT_EQ(bind_read_medium(t.cx, t.cx.job.read_fmt), 0);
  EXPECT_EQ(bind_write_medium(t.cx, t.cx.job.write_fmt), 0);
  if (j.sink_limit >= 0) t.cx.job.Maxad1b_wt = j.sink_limit;
  EXPECT_EQ(open_read_file(t.cx), 0);
  EXPECT_EQ(open_write_file(t.cx), 0);
  o.result = transfer(t.cx);
  close_job_files(t.cx);
  if (!memory) o.file = test::read_bytes(out);
  if (memory) {
    for (int32_t a = 0; a < kBufferBytes; ++a) o.buffer.push_back(t.cx.buffer.get(a));
  }
  o.lines = t.fe.lines;
  o.notes = t.fe.notes;
  o.console = t.console.out + t.console.err;
  o.report = t.cx.media.report;
  o.exit_code = static_cast<int16_t>(test::line_status(t.cx));
  o.err_count = t.cx.job.err_count;
  buffer_free(t.cx);
  return o;
}

// Compares everything a run with spans left with what the unit path left;
// the bytes that moved as spans.
int64_t expect_same_outcome(const Outcome& span, const Outcome& unit, const std::string& what) {
  EXPECT_EQ(span.result, unit.result) << what;
  EXPECT_TRUE(span.file == unit.file)
      << what << ": files differ (" << span.file.size() << " and " << unit.file.size() << " bytes)";
  EXPECT_TRUE(span.buffer == unit.buffer) << what << ": buffers differ";
  EXPECT_EQ(span.lines, unit.lines) << what;
  EXPECT_EQ(span.notes, unit.notes) << what;
  EXPECT_EQ(span.console, unit.console) << what;
  EXPECT_EQ(span.exit_code, unit.exit_code) << what;
  EXPECT_EQ(span.err_count, unit.err_count) << what;
  const TransferReport& a = span.report;
  const TransferReport& b = unit.report;
  EXPECT_EQ(a.data_bytes, b.data_bytes) << what;
  EXPECT_EQ(a.in_window, b.in_window) << what;
  EXPECT_EQ(a.sink_dropped, b.sink_dropped) << what;
  EXPECT_EQ(a.sink_first, b.sink_first) << what;
  EXPECT_EQ(a.source_dropped, b.source_dropped) << what;
  EXPECT_EQ(a.sink_low, b.sink_low) << what;
  EXPECT_EQ(a.sink_high, b.sink_high) << what;
  EXPECT_EQ(a.sums.sum16(), b.sums.sum16()) << what;
  EXPECT_EQ(a.sums.crc32(), b.sums.crc32()) << what;
  EXPECT_EQ(a.completed, b.completed) << what;
  EXPECT_EQ(a.failed, b.failed) << what;
  return a.span_bytes;
}

// Runs the job unit by unit and with spans on every hex path and compares
// everything a run leaves; the bytes that moved as spans (the fewest of the paths).
int64_t expect_same(const Job& j, const std::string& job) {
  const Outcome unit = run_job(j, false);
  EXPECT_EQ(unit.report.span_bytes, 0) << job;
  int64_t spanned = -1;
  for (const HexPath path : hex_paths()) {
    const std::string what = job + " (" + path_name(path) + ")";
    const Outcome span = run_job(j, true, path);
    const int64_t n = expect_same_outcome(span, unit, what);
    spanned = spanned < 0 || n < spanned ? n : spanned;
  }
  return spanned;
}

const int16_t kSinks[] = {test::code::binary, test::code::ihex,    test::code::ihex_seg,
                          test::code::ihex32, test::code::sformat, test::code::memory};

TEST(SpanPath, RandomJobsGiveWhatTheUnitPathGives) {
  TempDir dir;
  Rng rng{std::mt19937(2024)};
  int64_t spanned = 0;
  for (int round = 0; round < 48; ++round) {
    const int source = round % 4;  // binary, Intel hex, S-record, the buffer
    const bool errors = round % 5 == 4;
    std::string image;
    int16_t read_code = test::code::binary;
    if (source == 0) {
      image = test::pattern(0x4000 + rng() % 0xC000, static_cast<unsigned>(round));
    } else if (source == 1) {
      image = random_ihex(rng, errors);
      read_code = test::code::ihex32;
    } else if (source == 2) {
      image = random_srec(rng, errors);
      read_code = test::code::sformat;
    } else {
      read_code = test::code::memory;  // the buffer holds a pattern (run_job)
    }
    test::write_bytes("src.dat", image);
    for (int16_t sink : kSinks) {
      Job j{read_code, sink, test::kAlignA, 0, kTotalAll, 0, -1};
      // Half the jobs one to one, the others in any mode.
      if (rng() % 2 == 0) j.alignment = kAlignments[rng() % std::size(kAlignments)];
      // Windows and offsets that start anywhere inside a block or element.
      if (rng() % 2 == 0) j.top_adrs = static_cast<int32_t>(rng() % 0x300);
      if (rng() % 2 == 0) j.total_ad_n = static_cast<int32_t>(1 + rng() % 0x10000);
      // The buffer ends where its pages end (clip_window's cut, for the test).
      if (read_code == test::code::memory && j.total_ad_n == kTotalAll) {
        j.total_ad_n = kBufferBytes - j.top_adrs;
      }
      if (j.alignment.elmnt_rd == 4) j.total_ad_n = (j.total_ad_n + 3) & ~3;
      switch (rng() % 4) {
        case 0:
          j.ofst_wt = static_cast<int32_t>(rng() % 0x40);
          break;
        case 1:
          j.ofst_wt = -static_cast<int32_t>(rng() % 0x1000);
          break;
        default:
          break;
      }
      if (sink == test::code::memory) j.ofst_wt &= 0xFFFF;
      // A sink that ends inside the data.
      if (rng() % 4 == 0) j.sink_limit = static_cast<int32_t>(0x1000 + rng() % 0x10000);
      const std::string what = "round " + std::to_string(round) + " sink " + std::to_string(sink);
      spanned += expect_same(j, what);
    }
  }
  // The comparison means something only if the spans ran.
  EXPECT_GT(spanned, 300000);
}

// A 16-byte data record with a non-digit in any of its 32 data digits and a
// checksum that fits were the character read as the digit it replaced (a
// "0": what the vector decoder makes of it with its check left out; an "F":
// what the table decoder makes of it so; an "A": what one whose range of
// digits ends one late makes of ":"). Each lane meets three of the
// characters, in turn. Every hex path stops at it as the unit path does
// (the same message, the same bytes).
TEST(SpanPath, ANonDigitInARecordWhoseChecksumFitsStopsEveryPathWhereTheUnitPathStops) {
  TempDir dir;
  Rng rng{std::mt19937(5)};
  for (int lane = 0; lane < 32; ++lane) {
    for (const unsigned digit : {0x0u, 0xAu, 0xFu})
      for (std::size_t turn = 0; turn < 3; ++turn) {
        const char bad =
            kNonDigits[(static_cast<std::size_t>(lane) * 3 + turn) % std::size(kNonDigits)];
        std::vector<uint8_t> data = random_bytes(rng, 16);
        data[static_cast<std::size_t>(lane / 2)] = static_cast<uint8_t>(digit * 0x11);
        std::string ihex;
        std::string srec = "S0030000FC\n";
        for (unsigned a = 0; a < 0x80; a += 16) {
          const std::vector<uint8_t> good = random_bytes(rng, 16);
          ihex += ihex_line(0, a, good, false, false);
          srec += srec_line(1, a, good, false, false);
        }
        std::string hex_line = ihex_line(0, 0x80, data, false, false);
        std::string s_line = srec_line(1, 0x80, data, false, false);
        hex_line[9 + static_cast<std::size_t>(lane)] = bad;
        s_line[8 + static_cast<std::size_t>(lane)] = bad;
        ihex += hex_line + ihex_line(0, 0x90, data, false, false) + ":00000001FF\n";
        srec += s_line + srec_line(1, 0x90, data, false, false) + "S9030000FC\n";
        const struct {
          const char* what;
          const std::string& image;
          int16_t code;
        } sources[] = {{"Intel hex", ihex, test::code::ihex32},
                       {"S-record", srec, test::code::sformat}};
        for (const auto& source : sources) {
          test::write_bytes("src.dat", source.image);
          const Job j{source.code, test::code::binary, test::kAlignA, 0, kTotalAll, 0, -1};
          const std::string what = std::string(source.what) + " lane " + std::to_string(lane) +
                                   " character " + std::to_string(static_cast<uint8_t>(bad)) +
                                   " for " + hex2(digit).substr(1);
          // Good records before it moved as spans on every path.
          EXPECT_GT(expect_same(j, what), 0) << what;
        }
      }
  }
}

// Records whose checksum is 00h and whose header holds many "0"s: any "0"
// of the record (header, data or checksum) made a non-digit leaves a
// checksum that fits were it read as 0 (what the vector decoders make of
// it, their check of that character left out). Every path stops there as
// the unit path does.
TEST(SpanPath, ANonDigitAnywhereInARecordStopsEveryPathWhereTheUnitPathStops) {
  TempDir dir;
  // 10h + 0080h + the data: 70h more makes 00h (Intel hex); 13h + 0080h + the
  // data + the checksum 00h: 6Ch more makes FFh (S1).
  std::vector<uint8_t> ihex_data(16, 0);
  ihex_data[5] = 0x70;
  std::vector<uint8_t> srec_data(16, 0);
  srec_data[9] = 0x6C;
  const std::string ihex_bad = ihex_line(0, 0x80, ihex_data, true, false);
  const std::string srec_bad = srec_line(1, 0x80, srec_data, true, false);
  ASSERT_EQ(ihex_bad.substr(41, 2), "00");
  ASSERT_EQ(srec_bad.substr(40, 2), "00");
  const struct {
    const char* what;
    const std::string& line;
    std::size_t first_digit;
    int16_t code;
  } records[] = {{"Intel hex", ihex_bad, 1, test::code::ihex32},
                 {"S-record", srec_bad, 2, test::code::sformat}};
  Rng rng{std::mt19937(17)};
  for (const auto& r : records) {
    std::string before = r.code == test::code::sformat ? "S0030000FC\r\n" : "";
    for (unsigned a = 0; a < 0x80; a += 16) {
      const std::vector<uint8_t> good = random_bytes(rng, 16);
      before += r.code == test::code::sformat ? srec_line(1, a, good, true, false)
                                              : ihex_line(0, a, good, true, false);
    }
    const std::string after = r.code == test::code::sformat ? "S9030000FC\r\n" : ":00000001FF\r\n";
    for (std::size_t at = r.first_digit; at + 2 < r.line.size(); ++at) {
      if (r.line[at] != '0') continue;
      const char bad = kNonDigits[at % std::size(kNonDigits)];
      std::string line = r.line;
      line[at] = bad;
      test::write_bytes("src.dat", before + line + after);
      const Job j{r.code, test::code::binary, test::kAlignA, 0, kTotalAll, 0, -1};
      const std::string what = std::string(r.what) + " character " + std::to_string(at);
      EXPECT_GT(expect_same(j, what), 0) << what;
    }
  }
}

// Runs of the usual records (16 bytes each, the same line end, one address
// after the other) are taken several at a time; one record unlike the
// others in the middle of such a run is met as the unit path meets it (it
// stops the run, or goes on as the unit path goes on), and the records
// before it still move as spans (at least seven of the eight).
TEST(SpanPath, OneUnusualRecordInARunOfUsualOnesIsMetAsTheUnitPathMeetsIt) {
  TempDir dir;
  enum class Odd {
    none,
    shorter,
    type,
    jump_on,
    jump_back,
    bad_sum,
    bad_digit,
    lower_case,
    blank,
    start,
    line_end
  };
  const struct {
    const char* what;
    Odd odd;
    unsigned first;  // the run's first address; 16 records, the odd one the ninth
  } cases[] = {
      {"no odd record", Odd::none, 0x1000},
      {"15 data bytes", Odd::shorter, 0x1000},
      {"another type (Intel hex 03, an S2 among S1)", Odd::type, 0x1000},
      {"a jump forward", Odd::jump_on, 0x1000},
      {"a jump back", Odd::jump_back, 0x1000},
      {"a bad checksum", Odd::bad_sum, 0x1000},
      {"a non-digit in the checksum", Odd::bad_digit, 0x1000},
      {"lower-case digits", Odd::lower_case, 0x1000},
      {"an empty line before it", Odd::blank, 0x1000},
      // The record where the stride puts it, after something else.
      {"another start character", Odd::start, 0x1000},
      {"a CR in place of the line end before it", Odd::line_end, 0x1000},
      // The ninth record's address field wraps to 0000: a jump back, not the
      // address after FFF0h + 16.
      {"the 16-bit address field wrapped", Odd::none, 0xFF80},
  };
  Rng rng{std::mt19937(29)};
  for (const auto& c : cases) {
    for (const bool srec : {false, true}) {
      std::string image = srec ? "S0030000FC\n" : "";
      for (unsigned i = 0; i < 16; ++i) {
        const bool odd = i == 8;
        unsigned a = (c.first + 16 * i) & 0xFFFF;
        std::vector<uint8_t> data = random_bytes(rng, 16);
        int type = srec ? 1 : 0;
        bool bad_sum = false;
        if (odd) {
          if (c.odd == Odd::shorter) data.pop_back();
          if (c.odd == Odd::type) type = srec ? 2 : 3;
          if (c.odd == Odd::jump_on) a += 0x20;
          if (c.odd == Odd::jump_back) a -= 0x40;
          bad_sum = c.odd == Odd::bad_sum;
          if (c.odd == Odd::blank) image += "\n";
        }
        std::string line = srec ? srec_line(type, a, data, false, bad_sum)
                                : ihex_line(type, a, data, false, bad_sum);
        if (odd && c.odd == Odd::bad_digit) line[line.size() - 2] = 'G';
        if (odd && c.odd == Odd::start) line[0] = srec ? 's' : ';';
        if (odd && c.odd == Odd::line_end) image.back() = '\r';
        if (odd && c.odd == Odd::lower_case) {
          for (std::size_t k = srec ? 2 : 1; k < line.size(); ++k)
            line[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(line[k])));
        }
        image += line;
      }
      image += srec ? "S9030000FC\n" : ":00000001FF\n";
      test::write_bytes("src.dat", image);
      const int16_t code = srec ? test::code::sformat : test::code::ihex32;
      const Job j{code, test::code::binary, test::kAlignA, 0, kTotalAll, 0, -1};
      const std::string what = std::string(srec ? "S-record, " : "Intel hex, ") + c.what;
      EXPECT_GE(expect_same(j, what), 7 * 16) << what;
    }
  }
}

// A record longer than one reader piece is delivered in two calls; the rest
// of it comes before anything after it in the file, even a record that
// continues at the address where the first piece ended (it overlaps the
// rest, and the later bytes win).
TEST(SpanPath, TheRestOfALongRecordComesBeforeTheRecordsAfterIt) {
  TempDir dir;
  Rng rng{std::mt19937(11)};
  const std::vector<uint8_t> long_record = random_bytes(rng, 200);
  std::string ihex = ihex_line(0, 0, long_record, false, false);
  std::string srec = srec_line(1, 0, long_record, false, false);
  for (unsigned a = kRecordPiece; a < 0x400; a += 16) {
    const std::vector<uint8_t> data = random_bytes(rng, 16);
    ihex += ihex_line(0, a, data, false, false);
    srec += srec_line(1, a, data, false, false);
  }
  ihex += ":00000001FF\n";
  srec += "S9030000FC\n";
  const struct {
    const char* what;
    const std::string& image;
    int16_t code;
  } sources[] = {{"Intel hex", ihex, test::code::ihex32}, {"S-record", srec, test::code::sformat}};
  for (const auto& source : sources) {
    test::write_bytes("src.dat", source.image);
    const Job j{source.code, test::code::binary, test::kAlignA, 0, kTotalAll, 0, -1};
    EXPECT_GT(expect_same(j, source.what), 0) << source.what;
  }
}

// A record with a character that is no hex digit is a read error on both
// paths, even where a decoder that took the letter after "F" for a digit (G
// as 16) would find the checksum right: "0G" would read as 10h.
TEST(SpanPath, ANonDigitInARecordWhoseChecksumFitsIsAReadErrorOnBothPaths) {
  TempDir dir;
  const std::vector<uint8_t> good(16, 0x41);
  const struct {
    const char* what;
    std::size_t length;  // of the record with the letter (16: the word decoder)
  } cases[] = {{"a record of 16 bytes", 16}, {"a record of 3 bytes", 3}};
  for (const auto& c : cases) {
    std::vector<uint8_t> data(c.length, 0x22);
    data[1] = 0x10;
    std::string bad = ihex_line(0, 0x10, data, false, false);
    // ":" LL AAAA TT, then the second data byte's two digits.
    const std::size_t digits = 9 + 2;
    ASSERT_EQ(bad.substr(digits, 2), "10");
    bad.replace(digits, 2, "0G");
    const std::string image = ihex_line(0, 0, good, false, false) + bad +
                              ihex_line(0, 0x20, good, false, false) + ":00000001FF\n";
    test::write_bytes("src.dat", image);
    const Job j{test::code::ihex32, test::code::binary, test::kAlignA, 0, kTotalAll, 0, -1};
    expect_same(j, c.what);
    for (bool spans : {false, true}) {
      const Outcome o = run_job(j, spans);
      EXPECT_NE(std::find(o.lines.begin(), o.lines.end(), "File read error \n"), o.lines.end())
          << c.what << (spans ? ", spans" : ", units") << ": " << testing::PrintToString(o.lines);
      EXPECT_TRUE(o.file == std::string(16, 'A'))
          << c.what << (spans ? ", spans" : ", units") << ": " << o.file.size() << " bytes";
    }
  }
}

TEST(SpanPath, WriteFailuresAndAddressErrorsAreMetInTheSameReaderCall) {
  TempDir dir;
  struct Case {
    const char* what;
    int16_t read_code;
    int16_t write_code;
    const char* out;
    int32_t sink_limit;
    bool usual = false;  // the source all of the usual records (16 bytes, one after another)
  };
  Rng rng{std::mt19937(7)};
  test::write_bytes("src.bin", test::pattern(0x30000 + 5));
  test::write_bytes("src.hex", random_ihex(rng, false));
  test::write_bytes("src.s", random_srec(rng, false));
  std::string usual_hex;
  std::string usual_srec;
  for (uint32_t a = 0; a < 0x30000; a += 16) {
    if (a % 0x10000 == 0)
      usual_hex += ihex_line(4, 0, {0, static_cast<uint8_t>(a >> 16)}, false, false);
    const std::vector<uint8_t> data = random_bytes(rng, 16);
    usual_hex += ihex_line(0, a & 0xFFFF, data, false, false);
    usual_srec += srec_line(2, a, data, false, false);
  }
  test::write_bytes("usual.hex", usual_hex + ":00000001FF\n");
  test::write_bytes("usual.s", usual_srec + "S804000000FB\n");
  const Case cases[] = {
      {"binary to a full disk", test::code::binary, test::code::binary, "/dev/full", -1},
      {"Intel hex to a full disk", test::code::ihex32, test::code::ihex32, "/dev/full", -1},
      {"S-record to a full disk", test::code::sformat, test::code::sformat, "/dev/full", -1},
      {"binary as hex to a full disk", test::code::binary, test::code::ihex_seg, "/dev/full", -1},
      // A plain Intel hex sink that is made to take more than its 64 KiB.
      {"plain Intel hex beyond its window", test::code::binary, test::code::ihex, "out.hex",
       0x2FFFF},
      {"hex as plain Intel hex beyond its window", test::code::ihex32, test::code::ihex, "out.hex",
       0x2FFFF},
      {"usual Intel hex to a full disk", test::code::ihex32, test::code::binary, "/dev/full", -1,
       true},
      {"usual S-records to a full disk", test::code::sformat, test::code::binary, "/dev/full", -1,
       true},
      {"usual Intel hex as plain Intel hex beyond its window", test::code::ihex32, test::code::ihex,
       "out.hex", 0x2FFFF, true},
  };
  for (const Case& c : cases) {
    if (std::string(c.out) == "/dev/full" && !std::filesystem::exists("/dev/full")) continue;
    for (const HexPath path : hex_paths())
      for (int32_t top : {0, 3, 0x21}) {
        auto run = [&](bool spans) {
          TransferJob t(Program::romwriter_tty);
          t.cx.media.span_path = spans;
          t.cx.media.hex_path = path;
          t.cx.job.top_adrs = top;
          const std::string in = c.read_code == test::code::binary ? "src.bin"
                                 : c.read_code == test::code::ihex32
                                     ? (c.usual ? "usual.hex" : "src.hex")
                                     : (c.usual ? "usual.s" : "src.s");
          t.cx.job.read_fmt = t.c(c.read_code);
          t.cx.job.write_fmt = t.c(c.write_code);
          t.cx.job.read_name = in;
          t.cx.job.write_name = c.out;
          EXPECT_EQ(bind_read_medium(t.cx, t.cx.job.read_fmt), 0);
          EXPECT_EQ(bind_write_medium(t.cx, t.cx.job.write_fmt), 0);
          if (c.sink_limit >= 0) t.cx.job.Maxad1b_wt = c.sink_limit;
          EXPECT_EQ(open_read_file(t.cx), 0);
          EXPECT_EQ(open_write_file(t.cx), 0);
          Outcome o;
          o.result = transfer(t.cx);
          close_job_files(t.cx);
          if (std::string(c.out) != "/dev/full") o.file = test::read_bytes(c.out);
          o.lines = t.fe.lines;
          o.console = t.console.out + t.console.err;
          o.report = t.cx.media.report;
          o.err_count = t.cx.job.err_count;
          return o;
        };
        const Outcome unit = run(false);
        const Outcome span = run(true);
        const std::string what =
            std::string(c.what) + ", top " + std::to_string(top) + " (" + path_name(path) + ")";
        EXPECT_EQ(span.result, unit.result) << what;
        // The same number of messages: every block of the reader call in
        // which the failure came still reached the writer, none after it.
        EXPECT_EQ(span.lines, unit.lines) << what;
        EXPECT_EQ(span.console, unit.console) << what;
        EXPECT_TRUE(span.file == unit.file) << what;
        EXPECT_EQ(span.err_count, unit.err_count) << what;
        EXPECT_EQ(span.report.data_bytes, unit.report.data_bytes) << what;
        EXPECT_EQ(span.report.sums.crc32(), unit.report.sums.crc32()) << what;
        EXPECT_GT(span.report.span_bytes, 0) << what;
      }
  }
}

}  // namespace
}  // namespace rw

// A file sink's figures (bytes, lowest and highest address, sum-16, CRC-32)
// are those of what the file holds. A binary file takes a record that
// follows a higher one in place (the later byte wins, a hole hides nothing);
// a file that cannot seek back names such bytes and fails the run; a file
// that fails under the run counts the data it holds in whole records, on the
// unit path and on the bulk path alike. The expected figures come from a
// model of the file or from parsing the file the run left, never from the
// engine's own accounting.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/base/state/media_file.h"
#include "core/base/text/strf.h"
#include "core/transfer/media/held_addresses.h"
#include "platform/write_faults.h"
#include "support/crc32_ref.h"
#include "support/line_status.h"
#include "transfer_fixture.h"

namespace rw {
namespace {

using test::TempDir;
using test::TransferJob;

struct Figures {
  int64_t bytes = 0;
  int32_t low = 0;
  int32_t high = -1;
  uint16_t sum16 = 0;
  uint32_t crc32 = 0;
  bool operator==(const Figures&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Figures& f) {
  return os << f.bytes << " bytes " << std::hex << f.low << "-" << f.high << " sum " << f.sum16
            << " crc " << f.crc32 << std::dec;
}

Figures figures_of(const TransferReport& rep) {
  return {rep.data_bytes, rep.sink_low, rep.sink_high, rep.sums.sum16(), rep.sums.crc32()};
}

// The figures of data bytes in order, with the addresses they cover.
Figures figures_of(const std::string& bytes, int32_t low, int32_t high) {
  Figures f;
  f.bytes = static_cast<int64_t>(bytes.size());
  if (!bytes.empty()) {
    f.low = low;
    f.high = high;
  }
  unsigned sum = 0;
  for (unsigned char c : bytes) sum += c;
  f.sum16 = static_cast<uint16_t>(sum);
  f.crc32 = test::crc32_bitwise(bytes);
  return f;
}

// One unit as it reaches the sink: a data byte or a hole (-1).
struct SinkUnit {
  int32_t address;
  int16_t unit;
};

// What a binary file that can seek holds after these units: the later data
// byte of an address wins, a hole and a gap are FFh where nothing came.
struct BinaryModel {
  std::map<int32_t, uint8_t> data;
  int32_t end = 0;
  int64_t repeats = 0;
  int32_t first_repeat = -1;
  explicit BinaryModel(const std::vector<SinkUnit>& units) {
    for (const SinkUnit& u : units) {
      end = std::max(end, u.address + 1);
      if (u.unit < 0) continue;
      if (data.count(u.address) != 0 && repeats++ == 0) first_repeat = u.address;
      data[u.address] = static_cast<uint8_t>(u.unit);
    }
  }
  std::string file() const {
    std::string f(static_cast<std::size_t>(end), '\xFF');
    for (const auto& [a, b] : data) f[static_cast<std::size_t>(a)] = static_cast<char>(b);
    return f;
  }
  Figures figures() const {
    std::string bytes;
    for (const auto& [a, b] : data) bytes += static_cast<char>(b);
    return figures_of(bytes, data.empty() ? 0 : data.begin()->first,
                      data.empty() ? -1 : data.rbegin()->first);
  }
};

struct Record {
  uint32_t address;
  std::string bytes;
};

// Intel hex 32 records (extended linear address records where the upper
// half changes), each inside its 64 KiB window, with the end record.
std::string ihex32_of(const std::vector<Record>& records) {
  std::string out;
  int64_t upper = -1;
  for (const Record& r : records) {
    for (std::size_t at = 0; at < r.bytes.size();) {
      const uint32_t a = r.address + static_cast<uint32_t>(at);
      const std::size_t room = 0x10000 - (a & 0xFFFF);
      const std::size_t n = std::min({r.bytes.size() - at, room, std::size_t{255}});
      if (static_cast<int64_t>(a >> 16) != upper) {
        upper = a >> 16;
        out += test::ihex_record(
            4, 0, std::string{static_cast<char>(upper >> 8), static_cast<char>(upper & 0xFF)});
      }
      out += test::ihex_record(0, a & 0xFFFF, r.bytes.substr(at, n));
      at += n;
    }
  }
  return out + test::kIhexEnd;
}

// The units of the records in alignment A.
std::vector<SinkUnit> units_a(const std::vector<Record>& records) {
  std::vector<SinkUnit> u;
  for (const Record& r : records) {
    for (std::size_t i = 0; i < r.bytes.size(); ++i)
      u.push_back({static_cast<int32_t>(r.address + i), static_cast<unsigned char>(r.bytes[i])});
  }
  return u;
}

// In alignment H0 every source byte a becomes the even byte of the word at
// 2a, its odd byte a hole.
std::vector<SinkUnit> units_h0(const std::vector<Record>& records) {
  std::vector<SinkUnit> u;
  for (const SinkUnit& s : units_a(records)) {
    u.push_back({2 * s.address, s.unit});
    u.push_back({2 * s.address + 1, -1});
  }
  return u;
}

struct PlaceCase {
  const char* what;
  std::vector<Record> records;
  test::Alignment align;
  std::vector<SinkUnit> units;  // as the sink receives them (the model's input)
};

std::vector<PlaceCase> place_cases() {
  std::vector<PlaceCase> cases;
  auto add_a = [&](const char* what, std::vector<Record> r) {
    std::vector<SinkUnit> u = units_a(r);
    cases.push_back({what, std::move(r), test::kAlignA, std::move(u)});
  };
  add_a("the record at 10h before the one at 0h", {{0x10, "\x11\x22"}, {0, "\x33\x44"}});
  add_a("two records give addresses 2 and 3", {{0, "\x01\x02\x03\x04"}, {2, "\xAA\xBB\xCC\xDD"}});
  add_a("a record that reaches past the file's end from below it",
        {{0x10, test::pattern(16, 1)}, {0x18, test::pattern(16, 2)}});
  add_a("a record into the gap between two others",
        {{0, test::pattern(8, 3)}, {0x40, test::pattern(8, 4)}, {0x20, test::pattern(8, 5)}});
  // Beyond the file's buffer: the lower records go into bytes the system
  // has taken already.
  {
    const std::string image = test::pattern(0x48000, 6);
    std::vector<Record> reversed;
    for (std::size_t at = image.size(); at > 0; at -= 0x90)
      reversed.push_back({static_cast<uint32_t>(at - 0x90), image.substr(at - 0x90, 0x90)});
    add_a("records of 90h bytes from the top down, 288 KiB", reversed);
  }
  {
    const std::string image = test::pattern(0x60000, 7);
    std::vector<Record> halves;
    for (uint32_t at = 0x30000; at < 0x60000; at += 0x10)
      halves.push_back({at, image.substr(at, 16)});
    for (uint32_t at = 0; at < 0x30000; at += 0x10) halves.push_back({at, image.substr(at, 16)});
    halves.push_back({0x2FFF8, image.substr(0x2FFF8, 0x10)});  // again, across the halves
    add_a("the upper half first, then the lower half and one record again", halves);
  }
  // Alignment B: a record at an odd address begins with a hole for the even
  // byte of its word, which must not hide the byte the first record put there.
  {
    std::vector<Record> r{{0, "abcd"}, {3, "X"}};
    std::vector<SinkUnit> u = units_a({{0, "abcd"}});
    u.push_back({2, -1});
    u.push_back({3, 'X'});
    cases.push_back({"a hole below the end under alignment B", r, test::kAlignB, u});
  }
  {
    std::vector<Record> r{{0, test::pattern(8, 8)},
                          {0x10, test::pattern(4, 9)},
                          {8, test::pattern(2, 10)},
                          {2, "\x5A"}};
    cases.push_back({"alignment H0: data on the even bytes, a record into the gap, one again", r,
                     test::kAlignH0, units_h0(r)});
  }
  return cases;
}

TEST(FileFigures, BinaryFileTakesLowerRecordsInPlaceOnBothPaths) {
  TempDir dir;
  for (const PlaceCase& c : place_cases()) {
    const BinaryModel model(c.units);
    test::write_bytes("in.hex", ihex32_of(c.records));
    for (bool spans : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (spans ? ", bulk path" : ", unit path"));
      TransferJob j(Program::romwriter_tty);
      test::set_alignment_fields(j.cx.job, c.align);
      j.cx.media.span_path = spans;
      j.cx.job.exit_code = 3;
      j.cx.outcome = Outcome{};
      ASSERT_EQ(j.run(test::code::ihex32, "in.hex", test::code::binary, "out.bin"), 0);
      EXPECT_EQ(test::read_bytes("out.bin"), model.file());
      EXPECT_EQ(figures_of(j.cx.media.report), model.figures());
      EXPECT_FALSE(j.cx.media.report.failed);
      EXPECT_EQ(test::line_status(j.cx), 5);
      std::vector<std::string> notes;
      if (model.repeats > 0) {
        notes.push_back(std::to_string(model.repeats) +
                        (model.repeats == 1 ? " byte was" : " bytes were") +
                        " given for addresses that held one already: the later kept, the first "
                        "at address " +
                        strf("%x", static_cast<unsigned>(model.first_repeat)));
      }
      EXPECT_EQ(j.fe.notes, notes);
      EXPECT_EQ(j.cx.outcome.notes(), notes);
      EXPECT_TRUE(j.alerts().empty());
    }
  }
}

// A write file that cannot seek back (a device here; a FIFO or standard
// output alike) takes the in-order bytes; those below its end are named and
// the run fails, the summary counting what the file got.
TEST(FileFigures, FileThatCannotSeekNamesTheLowerBytesAndFails) {
  if (!std::filesystem::exists("/dev/null")) GTEST_SKIP() << "no /dev/null";
  TempDir dir;
  struct Case {
    const char* what;
    std::vector<Record> records;
    std::optional<std::pair<int64_t, int32_t>> unplaced;  // count, first address
    std::string held;                                     // the data the file got
    int32_t low, high;
  };
  const std::vector<Case> cases = {
      {"the record at 10h before the one at 0h",
       {{0x10, "\x11\x22"}, {0, "\x33\x44"}},
       std::pair<int64_t, int32_t>{2, 0},
       "\x11\x22",
       0x10,
       0x11},
      {"one byte below the end and two past it",
       {{0x20, "\x01\x02\x03\x04"}, {0x23, "\x05\x06\x07"}},
       std::pair<int64_t, int32_t>{1, 0x23},
       "\x01\x02\x03\x04\x06\x07",
       0x20,
       0x25},
      {"records in order",
       {{0, "\x01\x02"}, {0x10, "\x03"}},
       std::nullopt,
       "\x01\x02\x03",
       0,
       0x10},
  };
  for (const Case& c : cases) {
    test::write_bytes("in.hex", ihex32_of(c.records));
    for (bool spans : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (spans ? ", bulk path" : ", unit path"));
      TransferJob j(Program::romwriter_tty);
      j.cx.media.span_path = spans;
      j.cx.job.exit_code = 3;
      j.cx.outcome = Outcome{};
      ASSERT_EQ(j.run(test::code::ihex32, "in.hex", test::code::binary, "/dev/null"), 0);
      const TransferReport& rep = j.cx.media.report;
      EXPECT_EQ(figures_of(rep), figures_of(c.held, c.low, c.high));
      if (c.unplaced) {
        const std::string text = strf(
            "Data not written: %lld bytes for addresses below the end of the write file, "
            "which cannot go back to them, the first at address %x",
            static_cast<long long>(c.unplaced->first), static_cast<unsigned>(c.unplaced->second));
        EXPECT_EQ(rep.unplaced, c.unplaced->first);
        EXPECT_TRUE(rep.failed);
        EXPECT_EQ(test::line_status(j.cx), 0);
        ASSERT_TRUE(j.cx.outcome.has(Cause::unplaceable));
        EXPECT_EQ(j.cx.outcome.failures().front().reason, text);
        EXPECT_EQ(j.cx.outcome.failures().front().first, c.unplaced->second);
        EXPECT_EQ(j.fe.notes, std::vector<std::string>{text});
      } else {
        EXPECT_EQ(rep.unplaced, 0);
        EXPECT_FALSE(rep.failed);
        EXPECT_EQ(test::line_status(j.cx), 5);
        EXPECT_FALSE(j.cx.outcome.failed());
      }
    }
  }
}

// The figures of the whole data records of a text file this program wrote
// (Intel hex 32 or S3 records, CR LF): a line cut short holds nothing.
Figures text_file_figures(const std::string& text) {
  std::string bytes;
  int32_t low = 0;
  int32_t high = -1;
  uint32_t upper = 0;
  auto byte_at = [&](std::size_t p) {
    return static_cast<uint8_t>(std::stoul(text.substr(p, 2), nullptr, 16));
  };
  auto take = [&](uint32_t address, std::size_t at, std::size_t n) {
    if (n == 0) return;
    if (bytes.empty() || static_cast<int32_t>(address) < low) low = static_cast<int32_t>(address);
    const int32_t last = static_cast<int32_t>(address + n - 1);
    if (bytes.empty() || last > high) high = last;
    for (std::size_t i = 0; i < n; ++i) bytes += static_cast<char>(byte_at(at + 2 * i));
  };
  for (std::size_t p = 0; p < text.size();) {
    const std::size_t end = text.find("\r\n", p);
    if (end == std::string::npos) break;
    if (text[p] == ':') {
      const std::size_t n = byte_at(p + 1);
      const uint32_t offset = (uint32_t{byte_at(p + 3)} << 8) | byte_at(p + 5);
      const int type = byte_at(p + 7);
      if (type == 4) upper = (uint32_t{byte_at(p + 9)} << 24) | (uint32_t{byte_at(p + 11)} << 16);
      if (type == 0) take(upper | offset, p + 9, n);
    } else if (text.compare(p, 2, "S3") == 0) {
      const std::size_t n = byte_at(p + 2) - 5u;
      uint32_t a = 0;
      for (int i = 0; i < 4; ++i) a = (a << 8) | byte_at(p + 4 + 2 * static_cast<std::size_t>(i));
      take(a, p + 12, n);
    }
    p = end + 2;
  }
  return figures_of(bytes, low, high);
}

struct FaultWriter {
  int16_t code;
  const char* file;
};
const std::vector<FaultWriter> kFaultWriters = {{test::code::binary, "out.bin"},
                                                {test::code::sformat, "out.s"},
                                                {test::code::ihex32, "out.hex"}};

Figures held_figures(const FaultWriter& w, const std::string& partial, const std::string& source) {
  if (w.code != test::code::binary) return text_file_figures(partial);
  EXPECT_EQ(partial, source.substr(0, partial.size()));
  return figures_of(partial, 0, static_cast<int32_t>(partial.size()) - 1);
}

// A file that fails at a step of its replacement (as a full disk would fail
// a write whole): the summary is the data of the partial file, on both paths.
TEST(FileFigures, FailedWriteStepLeavesTheFiguresOfThePartialFileOnBothPaths) {
  TempDir dir;
  const std::string source = test::pattern(0x100000, 11);
  test::write_bytes("src.bin", source);
  for (const FaultWriter& w : kFaultWriters) {
    for (long step : {2L, 3L}) {
      for (bool spans : {true, false}) {
        SCOPED_TRACE(std::string(w.file) + ", step " + std::to_string(step) +
                     (spans ? ", bulk path" : ", unit path"));
        WriteFaults faults(WriteFaults::Action::fail, step);
        TransferJob j;
        j.cx.write_seam = &faults;
        j.cx.media.span_path = spans;
        ASSERT_EQ(j.run(test::code::binary, "src.bin", w.code, w.file), 0);
        const std::string partial = test::read_bytes(std::string(w.file) + ".partial");
        ASSERT_FALSE(partial.empty());
        const Figures held = held_figures(w, partial, source);
        EXPECT_GT(held.bytes, 0);
        EXPECT_EQ(figures_of(j.cx.media.report), held);
      }
    }
  }
}

// A file that the system takes only in part (a nearly full disk: the last
// write is short, the next fails): the same.
TEST(FileFigures, NearlyFullDiskLeavesTheFiguresOfThePartialFileOnBothPaths) {
  TempDir dir;
  const std::string source = test::pattern(0x100000, 12);
  test::write_bytes("src.bin", source);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  for (const FaultWriter& w : kFaultWriters) {
    for (rlim_t limit : {rlim_t{102400}, rlim_t{300001}, rlim_t{MediaFile::kWriteBufferSize}}) {
      for (bool spans : {true, false}) {
        SCOPED_TRACE(std::string(w.file) + ", " + std::to_string(limit) + " bytes" +
                     (spans ? ", bulk path" : ", unit path"));
        TransferJob j;
        j.cx.media.span_path = spans;
        rlimit small = old;
        small.rlim_cur = limit;
        const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        const int r = j.run(test::code::binary, "src.bin", w.code, w.file);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, old_handler);
        ASSERT_EQ(r, 0);
        const std::string partial = test::read_bytes(std::string(w.file) + ".partial");
        ASSERT_EQ(partial.size(), limit);
        EXPECT_EQ(figures_of(j.cx.media.report), held_figures(w, partial, source));
      }
    }
  }
}

// The held addresses of a binary file, as runs with lanes: each case appends
// units in order (and places some below the end), then every address is
// asked against a plain map.
TEST(FileFigures, HeldAddressesAgreeWithAPlainMap) {
  struct Case {
    const char* what;
    std::vector<SinkUnit> appended;
    std::vector<int32_t> placed;
  };
  std::vector<Case> cases;
  auto lanes = [](int32_t from, int32_t n, std::vector<int> data_lanes, int period) {
    std::vector<SinkUnit> u;
    for (int32_t a = from; a < from + n; ++a) {
      const int lane = static_cast<int>((a - from) % period);
      const bool data = std::find(data_lanes.begin(), data_lanes.end(), lane) != data_lanes.end();
      u.push_back({a, static_cast<int16_t>(data ? 0x5A : -1)});
    }
    return u;
  };
  cases.push_back({"every byte", lanes(3, 100, {0}, 1), {}});
  cases.push_back({"the even bytes", lanes(0, 64, {0}, 2), {1, 5, 6, 11}});
  cases.push_back({"the odd bytes, from an odd address", lanes(7, 61, {0}, 2), {8, 70}});
  cases.push_back({"one byte of four", lanes(2, 40, {3}, 4), {3, 4, 5, 6, 100}});
  {
    // The fifth address of a run has the lane of its first: a hole there
    // ends the run, the first four having set the lanes.
    std::vector<SinkUnit> u{{0, 1}, {1, -1}, {2, -1}, {3, -1}, {4, -1}};
    for (const SinkUnit& s : lanes(5, 6, {0}, 1)) u.push_back(s);
    cases.push_back({"a byte, four holes, bytes", u, {}});
  }
  {
    // A gap, a run that changes its lanes in the middle, holes at its end.
    std::vector<SinkUnit> u = lanes(0, 10, {0}, 1);
    for (const SinkUnit& s : lanes(20, 12, {0}, 2)) u.push_back(s);
    for (const SinkUnit& s : lanes(32, 9, {0, 1, 2}, 3)) u.push_back(s);
    u.push_back({41, -1});
    u.push_back({42, -1});
    cases.push_back({"a gap, lanes that change, trailing holes", u, {10, 11, 19, 21, 9}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HeldAddresses held;
    std::map<int32_t, bool> plain;
    int32_t end = 0;
    for (const SinkUnit& u : c.appended) {
      held.append(u.address, u.unit >= 0);
      if (u.unit >= 0) plain[u.address] = true;
      end = u.address + 1;
    }
    for (int32_t a : c.placed) {
      EXPECT_EQ(held.place(a), plain.count(a) != 0) << a;
      plain[a] = true;
    }
    for (int64_t limit : {int64_t{end}, int64_t{end} / 2, int64_t{1}, int64_t{0}}) {
      int64_t count = 0;
      int32_t low = 0;
      int32_t high = -1;
      for (const auto& [a, d] : plain) {
        if (a >= limit) continue;
        if (count++ == 0) low = a;
        high = std::max(high, a);
      }
      EXPECT_EQ(held.count_below(limit), count) << limit;
      int32_t l = 0;
      int32_t h = -1;
      EXPECT_EQ(held.bounds_below(limit, l, h), count > 0) << limit;
      if (count > 0) {
        EXPECT_EQ(l, low) << limit;
        EXPECT_EQ(h, high) << limit;
      }
    }
    const int32_t span = end + 8;
    std::vector<uint8_t> flags(static_cast<std::size_t>(span));
    held.mark(0, span, flags.data());
    for (int32_t a = 0; a < span; ++a) {
      EXPECT_EQ(held.holds(a), plain.count(a) != 0) << a;
      EXPECT_EQ(flags[static_cast<std::size_t>(a)], plain.count(a) != 0 ? 1 : 0) << a;
    }
    std::vector<uint8_t> part(7);
    held.mark(5, 7, part.data());
    for (int32_t a = 5; a < 12; ++a)
      EXPECT_EQ(part[static_cast<std::size_t>(a - 5)], plain.count(a) != 0 ? 1 : 0) << a;
  }
}

}  // namespace
}  // namespace rw

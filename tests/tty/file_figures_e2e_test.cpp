// The file a Read or Copy leaves and the summary of the run agree: each row
// runs the built romwriter_tty as an operator would and compares the file
// byte for byte, the status and the summary's figures, worked out by the
// test from the data (a binary file takes a record that follows a higher one
// in place, as objcopy does; a FIFO cannot take it and the run fails), or,
// for a run that a full disk stopped, from the whole records of the partial
// file it left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/crc32_ref.h"
#include "support/record_text.h"
#include "tty_run.h"

namespace rw {
namespace {

using test::has;
using test::hex2;
using test::ihex_record;
using test::pattern;
using test::TtyResult;
using test::Workspace;

std::string upper_record(unsigned upper) {
  return ihex_record(4, 0, std::string{static_cast<char>(upper >> 8), static_cast<char>(upper)});
}

// The Intel hex 32 file the program writes for image from address 0: each
// 64 KiB window opens with its segment and linear address records, then
// records of 16 bytes, then the end record.
std::string ihex32_file(const std::string& image) {
  std::string out;
  for (std::size_t a = 0; a < image.size(); a += 16) {
    if ((a & 0xFFFF) == 0)
      out += ihex_record(2, 0, std::string(2, '\0')) + upper_record(static_cast<unsigned>(a >> 16));
    out += ihex_record(0, a & 0xFFFF, image.substr(a, 16));
  }
  return out + ":00000001FF\r\n";
}

// The S-record file the program writes for image from address 0: S0, S3
// records of 16 bytes, S7 without a line end.
std::string srec_file(const std::string& image) {
  std::string out = "S0030000FC\r\n";
  for (std::size_t a = 0; a < image.size(); a += 16) {
    const std::string d = image.substr(a, 16);
    unsigned sum = static_cast<unsigned>(d.size()) + 5;
    std::string line = "S3" + hex2(static_cast<unsigned>(d.size()) + 5);
    for (int i = 3; i >= 0; --i) {
      const unsigned b = static_cast<unsigned>(a >> (8 * i)) & 0xFF;
      sum += b;
      line += hex2(b);
    }
    for (unsigned char c : d) {
      sum += c;
      line += hex2(c);
    }
    out += line + hex2(~sum) + "\r\n";
  }
  return out + "S70500000000FA";
}

// The summary's figures of data bytes (in sink order) at addresses low-high.
std::vector<std::string> summary_of(const std::string& data, unsigned low, unsigned high) {
  unsigned sum = 0;
  for (unsigned char c : data) sum += c;
  const auto crc = static_cast<unsigned>(test::crc32_bitwise(data));
  char figures[64];
  std::snprintf(figures, sizeof figures, "sum-16 %04x, CRC-32 %08x", sum & 0xFFFF, crc);
  char bytes[96];
  std::snprintf(bytes, sizeof bytes, "Summary: %zu bytes to sink addresses %x-%x,", data.size(),
                low, high);
  return {bytes, figures};
}

// The summary of the whole data records of an Intel hex 32 or S3 file (CR
// LF): what a file stopped half way holds. A line cut short holds nothing.
std::vector<std::string> summary_of_records(const std::string& text) {
  auto byte_at = [&](std::size_t p) {
    return static_cast<unsigned>(std::stoul(text.substr(p, 2), nullptr, 16));
  };
  std::string data;
  unsigned upper = 0;
  unsigned low = 0;
  unsigned high = 0;
  auto take = [&](unsigned address, std::size_t at, std::size_t n) {
    if (data.empty()) low = address;
    high = address + static_cast<unsigned>(n) - 1;
    for (std::size_t i = 0; i < n; ++i) data += static_cast<char>(byte_at(at + 2 * i));
  };
  for (std::size_t p = 0; p < text.size();) {
    const std::size_t end = text.find("\r\n", p);
    if (end == std::string::npos) break;
    if (text[p] == ':' && byte_at(p + 7) == 4) upper = byte_at(p + 9) << 24 | byte_at(p + 11) << 16;
    if (text[p] == ':' && byte_at(p + 7) == 0)
      take(upper | byte_at(p + 3) << 8 | byte_at(p + 5), p + 9, byte_at(p + 1));
    if (text.compare(p, 2, "S3") == 0)
      take(byte_at(p + 4) << 24 | byte_at(p + 6) << 16 | byte_at(p + 8) << 8 | byte_at(p + 10),
           p + 12, byte_at(p + 2) - 5);
    p = end + 2;
  }
  return summary_of(data, low, high);
}

struct InputFile {
  std::string name;
  std::string bytes;
};

struct Row {
  const char* what;
  std::vector<std::string> args;
  std::vector<InputFile> inputs;
  const char* file;  // the file the run leaves (a FIFO: what came out of it)
  std::string bytes;
  int status;
  std::vector<std::string> summary;   // fragments of standard error; empty: from the file
  std::vector<std::string> err = {};  // further lines on standard error
  std::vector<std::string> env = {};
  rlim_t disk_room = 0;  // a nearly full disk: the bytes a file may grow to
  bool prefix = false;   // a stopped run: the file is a part of `bytes`, cut anywhere
  bool fifo = false;     // `file` is a FIFO, read while the program runs
};

std::vector<std::string> copy_args(const char* from, const char* in, const char* to,
                                   const char* out) {
  return {"-MC",
          std::string("-S") + from,
          std::string("-T") + in,
          std::string("-U") + to,
          std::string("-V") + out,
          "-LA",
          "-X0",
          "-Y",
          "-Z0",
          "-C",
          "-Q"};
}

std::vector<Row> rows() {
  std::vector<Row> rows;
  const std::string two_records =
      ihex_record(0, 0x10, "\x11\x22") + ihex_record(0, 0, "\x33\x44") + ":00000001FF\r\n";
  const std::string low_then = std::string("\x33\x44") + std::string(14, '\xFF') + "\x11\x22";
  rows.push_back({"the record at 10h before the one at 0h, into a binary file",
                  copy_args("4", "IN.HEX", "1", "OUT.BIN"),
                  {{"IN.HEX", two_records}},
                  "OUT.BIN",
                  low_then,
                  5,
                  summary_of("\x33\x44\x11\x22", 0, 0x11)});
  rows.push_back(
      {"two records give addresses 2 and 3: the later bytes are kept, a note names address 2",
       copy_args("4", "IN.HEX", "1", "OUT.BIN"),
       {{"IN.HEX", ihex_record(0, 0, "\x01\x02\x03\x04") + ihex_record(0, 2, "\xAA\xBB\xCC\xDD") +
                       ":00000001FF\r\n"}},
       "OUT.BIN",
       "\x01\x02\xAA\xBB\xCC\xDD",
       5,
       summary_of("\x01\x02\xAA\xBB\xCC\xDD", 0, 5),
       {"2 bytes were given for addresses that held one already: the later kept, the first at "
        "address 2"}});
  {
    // 320 KiB from the top down in records of 128 bytes: the lower records
    // go into bytes the file's buffer handed on long before.
    const std::string image = pattern(0x50000, 5);
    std::string hex;
    unsigned upper = 0x10000;
    for (std::size_t a = image.size(); a > 0; a -= 0x80) {
      const std::size_t at = a - 0x80;
      if ((at >> 16) != upper) hex += upper_record(upper = static_cast<unsigned>(at >> 16));
      hex += ihex_record(0, at & 0xFFFF, image.substr(at, 0x80));
    }
    rows.push_back({"320 KiB of records from the top down, into a binary file",
                    copy_args("6", "IN.HEX", "1", "OUT.BIN"),
                    {{"IN.HEX", hex + ":00000001FF\r\n"}},
                    "OUT.BIN",
                    image,
                    5,
                    summary_of(image, 0, 0x4FFFF)});
  }
  rows.push_back({"the record at 10h before the one at 0h, into a FIFO: the lower bytes are named",
                  copy_args("4", "IN.HEX", "1", "OUT.FIFO"),
                  {{"IN.HEX", two_records}},
                  "OUT.FIFO",
                  std::string(16, '\xFF') + "\x11\x22",
                  0,
                  summary_of("\x11\x22", 0x10, 0x11),
                  {"Data not written: 2 bytes for addresses below the end of the write file, which "
                   "cannot go back to them, the first at address 0"},
                  {},
                  0,
                  false,
                  true});
  rows.push_back({"records in order, into a FIFO",
                  copy_args("4", "IN.HEX", "1", "OUT.FIFO"),
                  {{"IN.HEX", ihex_record(0, 0, "\x33\x44") + ihex_record(0, 4, "\x11\x22") +
                                  ":00000001FF\r\n"}},
                  "OUT.FIFO",
                  "\x33\x44\xFF\xFF\x11\x22",
                  5,
                  summary_of("\x33\x44\x11\x22", 0, 5),
                  {},
                  {},
                  0,
                  false,
                  true});
  const std::string image = pattern(0x100000, 6);
  rows.push_back({"a full disk at the third write of a Copy to Intel hex 32",
                  copy_args("1", "IN.BIN", "6", "OUT.HEX"),
                  {{"IN.BIN", image}},
                  "OUT.HEX.partial",
                  ihex32_file(image),
                  0,
                  {},
                  {"the write file could not be written"},
                  {"ROMW_WRITE_FAULT=fail:3"},
                  0,
                  true});
  rows.push_back({"a full disk at the second write of a Copy to S-records",
                  copy_args("1", "IN.BIN", "2", "OUT.S"),
                  {{"IN.BIN", image}},
                  "OUT.S.partial",
                  srec_file(image),
                  0,
                  {},
                  {"the write file could not be written"},
                  {"ROMW_WRITE_FAULT=fail:2"},
                  0,
                  true});
  rows.push_back({"a Copy to Intel hex 32 into a disk with room for 300001 bytes",
                  copy_args("1", "IN.BIN", "6", "OUT.HEX"),
                  {{"IN.BIN", image}},
                  "OUT.HEX.partial",
                  ihex32_file(image),
                  0,
                  {},
                  {"the write file could not be written"},
                  {},
                  300001,
                  true});
  const std::string part = pattern(0x80000, 7);
  rows.push_back({"a Read into a disk with room for 100 KiB",
                  {"-R27C4001", "-MR", "-U1", "-VOUT.BIN", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
                  {{"SOCKET.BIN", part}},
                  "OUT.BIN.partial",
                  part.substr(0, 102400),
                  0,
                  summary_of(part.substr(0, 102400), 0, 102400 - 1),
                  {"the write file could not be written"},
                  {},
                  102400});
  rows.push_back({"a Copy into a binary file on a disk with room for 100 KiB",
                  copy_args("1", "IN.BIN", "1", "OUT.BIN"),
                  {{"IN.BIN", image}},
                  "OUT.BIN.partial",
                  image.substr(0, 102400),
                  0,
                  summary_of(image.substr(0, 102400), 0, 102400 - 1),
                  {"the write file could not be written"},
                  {},
                  102400});
  return rows;
}

// Reads a FIFO from the moment the program opens it until it closes it.
class FifoReader {
 public:
  explicit FifoReader(std::filesystem::path path) : path_(std::move(path)) {
    ::mkfifo(path_.c_str(), 0644);
    thread_ = std::thread([this] {
      const int fd = ::open(path_.c_str(), O_RDONLY);  // waits for the writer
      if (fd < 0) return;
      char buf[4096];
      for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        got_.append(buf, static_cast<std::size_t>(n));
      ::close(fd);
    });
  }
  // What came through; a program that never opened the FIFO is stood in for.
  std::string finish() {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    thread_.join();
    return got_;
  }

 private:
  std::filesystem::path path_;
  std::thread thread_;
  std::string got_;
};

// A run under a limit of the file size, which a write meets as a disk with
// that much room: the write that reaches it is short, the next one fails.
TtyResult run_on_small_disk(const Workspace& ws, const Row& c) {
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = c.disk_room;
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);  // inherited: a write fails with EFBIG
  setrlimit(RLIMIT_FSIZE, &small);
  TtyResult r = test::run_tty(ws, c.args, "", c.env);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, old_handler);
  return r;
}

TEST(FileFigures, TheSummaryCountsWhatTheFileHolds) {
  for (const Row& c : rows()) {
    SCOPED_TRACE(c.what);
    Workspace ws;
    for (const InputFile& f : c.inputs) ws.write(f.name, f.bytes);
    std::unique_ptr<FifoReader> fifo;
    if (c.fifo) fifo = std::make_unique<FifoReader>(ws.path(c.file));
    const TtyResult r =
        c.disk_room > 0 ? run_on_small_disk(ws, c) : test::run_tty(ws, c.args, "", c.env);
    const std::string file = fifo ? fifo->finish() : ws.read(c.file);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    if (c.prefix) {
      EXPECT_FALSE(file.empty());
      EXPECT_LT(file.size(), c.bytes.size());
      EXPECT_TRUE(c.bytes.compare(0, file.size(), file) == 0)
          << c.file << " is no part of the file";
    } else {
      EXPECT_EQ(file.size(), c.bytes.size()) << c.file;
      EXPECT_TRUE(file == c.bytes) << c.file;
    }
    const std::vector<std::string> summary =
        c.summary.empty() ? summary_of_records(file) : c.summary;
    for (const std::string& s : summary) EXPECT_TRUE(has(r.err, s)) << s << " in:\n" << r.err;
    for (const std::string& e : c.err) EXPECT_TRUE(has(r.err, e)) << e << " in:\n" << r.err;
    // A file that failed is named with its reason once, however many writer
    // calls find it failed.
    for (const char* reason : {": No space left on device\n", ": File too large\n"}) {
      std::size_t n = 0;
      for (std::size_t at = r.err.find(reason); at != std::string::npos;
           at = r.err.find(reason, at + 1))
        ++n;
      EXPECT_LE(n, 1u) << reason << " in:\n" << r.err;
    }
    // Standard output carries the program's own texts only.
    EXPECT_FALSE(has(r.out, "Summary") || has(r.out, "given for") || has(r.out, "Data not written"))
        << r.out;
  }
}

}  // namespace
}  // namespace rw

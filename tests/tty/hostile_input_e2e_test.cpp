// Inputs that never hold a record, files longer than the window of
// everything, records past the end of the address space and records of a
// type no format defines: each case runs the built romwriter_tty as an
// operator would and compares the file the run leaves byte for byte, its
// status, its standard output (the system's own texts) and the detail on
// standard error.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/record_text.h"
#include "tty_run.h"

namespace rw {
namespace {

using test::has;
using test::hex2;
using test::ihex_record;
using test::srec_record;
using test::TtyResult;
using test::TtySignal;
using test::Workspace;

// An Intel hex record of `type` at 16-bit `address`.
std::string ihex(unsigned address, unsigned type, const std::string& data) {
  return ihex_record(type, address, data);
}

// An S-record of type digit `type` with an address of `width` bytes.
std::string srec(char type, int width, uint32_t address, const std::string& data) {
  return srec_record(type, width, address, data);
}

std::string bytes_from(unsigned first, unsigned n) {
  std::string s;
  for (unsigned i = 0; i < n; ++i) s.push_back(static_cast<char>(first + i));
  return s;
}

// A file of `size` bytes, all NUL (sparse: no disk blocks), and `tail` after them.
void sparse_file(const Workspace& ws, const std::string& name, uint64_t size,
                 const std::string& tail = "") {
  { std::ofstream(ws.path(name), std::ios::binary); }
  std::filesystem::resize_file(ws.path(name), size);
  std::ofstream(ws.path(name), std::ios::binary | std::ios::app) << tail;
}

struct Row {
  const char* what;
  std::function<void(const Workspace&)> setup;
  std::vector<std::string> args;
  int status;
  std::vector<std::string> out;      // on standard output, in this order
  std::vector<std::string> out_not;  // never on standard output
  std::vector<std::string> err;      // on standard error
  std::vector<std::string> err_not;  // never on standard error
  const char* file;                  // the file the run leaves, byte for byte
  std::string bytes;
  std::vector<TtySignal> signals = {};
};

std::vector<std::string> copy_args(const char* from, const std::string& in,
                                   const char* top = "-X0") {
  return {
      "-MC", std::string("-S") + from, "-T" + in, "-U1", "-VOUT.BIN", "-LA", top, "-Y", "-Z0", "-C",
      "-Q"};
}

const std::string kBlankPart(0x8000, '\xFF');
constexpr uint64_t kGiB = uint64_t{1} << 30;

std::vector<Row> rows() {
  std::vector<Row> out;

  // Text input that never holds a record mark: a signal ends the run at once.
  struct Endless {
    const char* medium;  // 4 Intel hex, 2 S-record
    const char* input;
    int signal;
  };
  const Endless endless[] = {
      {"4", "/dev/zero", SIGINT}, {"4", "/dev/zero", SIGTERM}, {"4", "/dev/zero", SIGHUP},
      {"2", "/dev/zero", SIGINT}, {"2", "/dev/zero", SIGTERM}, {"2", "/dev/zero", SIGHUP},
      {"4", "ZEROS.HEX", SIGINT}, {"2", "ZEROS.S", SIGTERM},   {"4", "NUL_LINES.HEX", SIGHUP},
  };
  for (const Endless& e : endless) {
    out.push_back({e.input[0] == '/' ? "an endless input without a record mark"
                                     : "2 GiB of NUL bytes without a record mark",
                   [e](const Workspace& ws) {
                     if (std::string(e.input) == "NUL_LINES.HEX") {
                       // Lines that are no record, then NUL bytes: named, then passed.
                       sparse_file(ws, e.input, 0);
                       std::ofstream(ws.path(e.input), std::ios::binary) << "junk\r\nmore junk\r\n";
                       std::filesystem::resize_file(ws.path(e.input), 2 * kGiB);
                     } else if (e.input[0] != '/') {
                       sparse_file(ws, e.input, 2 * kGiB);
                     }
                   },
                   copy_args(e.medium, e.input),
                   0,
                   {"Copy command \n"},
                   {"File read error"},
                   {"Interrupted\n"},
                   {"end record is missing"},
                   "OUT.BIN",
                   "",
                   {{e.signal, 300, "Copy command"}}});
  }
  out.push_back({"A Write from an endless Intel hex input: stopped before the board is powered",
                 [](const Workspace& ws) { ws.write("SOCKET.BIN", kBlankPart); },
                 {"-R27C256", "-MW", "-S4", "-T/dev/zero", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
                 0,
                 {"Write command \n"},
                 {"All address verify"},
                 {"Interrupted\n"},
                 {},
                 "SOCKET.BIN",
                 kBlankPart,
                 {{SIGTERM, 300, "Write command"}}});

  // A binary file longer than the window of everything (1 GiB from 0).
  out.push_back({"A binary file 4 bytes longer than 1 GiB: the tail is dropped data",
                 [](const Workspace& ws) { sparse_file(ws, "BIG.BIN", kGiB, "TAIL"); },
                 copy_args("1", "BIG.BIN", "-X3FFFFFF0"),
                 0,
                 {"Copy command \n"},
                 {},
                 {"Data dropped: 4 bytes beyond the last address 3fffffff of the read medium, the "
                  "first at address 40000000\n",
                  "Summary: 16 bytes to sink addresses 0-f, window everything from 3ffffff0"},
                 {},
                 "OUT.BIN.partial",
                 std::string(16, '\0')});
  out.push_back({"A binary file of exactly 1 GiB: nothing is dropped",
                 [](const Workspace& ws) { sparse_file(ws, "BIG.BIN", kGiB); },
                 copy_args("1", "BIG.BIN", "-X3FFFFFF0"),
                 5,
                 {"Copy command \n"},
                 {},
                 {"Summary: 16 bytes"},
                 {"Data dropped"},
                 "OUT.BIN",
                 std::string(16, '\0')});
  out.push_back({"An endless binary input: what lies beyond 1 GiB is dropped data",
                 [](const Workspace&) {},
                 copy_args("1", "/dev/zero", "-X3FFFFFF0"),
                 0,
                 {"Copy command \n"},
                 {},
                 {" bytes or more beyond the last address 3fffffff of the read medium, the first "
                  "at address 40000000\n"},
                 {},
                 "OUT.BIN.partial",
                 std::string(16, '\0')});

  // Records that reach past address FFFFFFFFh.
  const std::string abcd = "ABCD";
  out.push_back({"An S3 record of 32 bytes at FFFFFFF0h: its last 16 bytes do not wrap to 0",
                 [=](const Workspace& ws) {
                   ws.write("WRAP.S", srec('3', 4, 0, abcd) +
                                          srec('3', 4, 0xFFFFFFF0, bytes_from(0x40, 32)) +
                                          "S70500000000FA\r\n");
                 },
                 copy_args("2", "WRAP.S"),
                 0,
                 {"Copy command \n"},
                 {},
                 {"Data dropped: 16 bytes beyond the last address ffffffff of the address space, "
                  "the first in line 2 of the read file\n",
                  "Data dropped: 16 bytes beyond the last address 3fffffff of the read medium, the "
                  "first at address fffffff0\n",
                  "Summary: 4 bytes to sink addresses 0-3"},
                 {},
                 "OUT.BIN.partial",
                 abcd});
  out.push_back({"An S3 record that ends at FFFFFFFFh: nothing beyond the address space",
                 [=](const Workspace& ws) {
                   ws.write("END.S", srec('3', 4, 0, abcd) +
                                         srec('3', 4, 0xFFFFFFF0, bytes_from(0x40, 16)) +
                                         "S70500000000FA\r\n");
                 },
                 copy_args("2", "END.S"),
                 0,
                 {"Copy command \n"},
                 {},
                 {"Data dropped: 16 bytes beyond the last address 3fffffff of the read medium"},
                 {"address space"},
                 "OUT.BIN.partial",
                 abcd});
  out.push_back({"Intel hex 32: a record of 32 bytes at FFFFFFF0h",
                 [=](const Workspace& ws) {
                   ws.write("WRAP.HEX", ihex(0, 0, abcd) + ihex(0, 4, "\xFF\xFF") +
                                            ihex(0xFFF0, 0, bytes_from(0x40, 32)) +
                                            ":00000001FF\r\n");
                 },
                 copy_args("6", "WRAP.HEX"),
                 0,
                 {"Copy command \n"},
                 {},
                 {"Data dropped: 16 bytes beyond the last address ffffffff of the address space, "
                  "the first in line 3 of the read file\n"},
                 {},
                 "OUT.BIN.partial",
                 abcd});

  // The same with the address record on the first line: the line-by-line
  // reader takes it (the bulk reader only takes records after a data
  // record). Its base FFFF0000h stays above 7FFFFFFFh: nothing lands at 0
  // until the second address record brings the base back.
  out.push_back({"Intel hex 32: a first line of type 04 puts the data at FFFFFFF0h, never at 0",
                 [=](const Workspace& ws) {
                   ws.write("FIRST04.HEX", ihex(0, 4, "\xFF\xFF") +
                                               ihex(0xFFF0, 0, bytes_from(0x40, 32)) +
                                               ihex(0, 4, std::string(2, '\0')) + ihex(0, 0, abcd) +
                                               ":00000001FF\r\n");
                 },
                 copy_args("6", "FIRST04.HEX"),
                 0,
                 {"Copy command \n"},
                 {},
                 {"Data dropped: 16 bytes beyond the last address ffffffff of the address space, "
                  "the first in line 2 of the read file\n",
                  "Data dropped: 16 bytes beyond the last address 3fffffff of the read medium, the "
                  "first at address fffffff0\n",
                  "Summary: 4 bytes to sink addresses 0-3"},
                 {},
                 "OUT.BIN.partial",
                 abcd});

  // A data record whose type digit is corrupted; the types skipped by design.
  const std::string gap = abcd + std::string(4, '\xFF') + "IJKL";
  out.push_back({"Intel hex: a data record of type 10 (00 corrupted) is named and fails the run",
                 [=](const Workspace& ws) {
                   ws.write("TYPE.HEX", ihex(0, 0, abcd) + ihex(4, 0x10, "EFGH") +
                                            ihex(8, 0, "IJKL") + ":00000001FF\r\n");
                 },
                 copy_args("4", "TYPE.HEX"),
                 0,
                 {"Copy command \n", "Intel hex read error\n"},
                 {},
                 {"TYPE.HEX: line 2 is a record of type 10, which this format does not define: "
                  "skipped\n",
                  "1 record of a type that the format does not define was skipped: data may be "
                  "lost\n"},
                 {},
                 "OUT.BIN.partial",
                 gap});
  out.push_back({"S-record: a data record of type S4 (S1 corrupted) is named and fails the run",
                 [=](const Workspace& ws) {
                   ws.write("TYPE.S", srec('1', 2, 0, abcd) + srec('4', 2, 4, "EFGH") +
                                          srec('1', 2, 8, "IJKL") + "S9030000FC\r\n");
                 },
                 copy_args("2", "TYPE.S"),
                 0,
                 {"Copy command \n", "S format read error\n"},
                 {},
                 {"TYPE.S: line 2 is a record of type S4, which this format does not define: "
                  "skipped\n",
                  "1 record of a type that the format does not define was skipped"},
                 {},
                 "OUT.BIN.partial",
                 gap});
  out.push_back({"Intel hex start address records (03, 05) pass in silence",
                 [=](const Workspace& ws) {
                   ws.write("START.HEX", ihex(0, 0, abcd) + ihex(0, 3, std::string(4, '\0')) +
                                             ihex(0, 5, std::string(4, '\0')) + ":00000001FF\r\n");
                 },
                 copy_args("4", "START.HEX"),
                 5,
                 {"Copy command \n"},
                 {"read error"},
                 {"Summary: 4 bytes"},
                 {"does not define", "Data dropped"},
                 "OUT.BIN",
                 abcd});
  out.push_back({"S-record header and count records (S0, S5) pass in silence",
                 [=](const Workspace& ws) {
                   ws.write("COUNT.S", "S0030000FC\r\n" + srec('1', 2, 0, abcd) +
                                           srec('5', 2, 1, "") + "S9030000FC\r\n");
                 },
                 copy_args("2", "COUNT.S"),
                 5,
                 {"Copy command \n"},
                 {"read error"},
                 {"Summary: 4 bytes"},
                 {"does not define", "Data dropped"},
                 "OUT.BIN",
                 abcd});
  out.push_back(
      {"An S6 record count (srec_cat's, past 65535 records) is the reader's read "
       "error, but loses nothing: the run does not fail",
       [=](const Workspace& ws) {
         ws.write("COUNT6.S", srec('1', 2, 0, abcd) + srec('6', 3, 1, "") + "S9030000FC\r\n");
       },
       copy_args("2", "COUNT6.S"),
       5,
       {"Copy command \n", "S format read error\n"},
       {},
       {"COUNT6.S: line 2 is an S6 record count", "Summary: 4 bytes"},
       {"does not define", "Data dropped"},
       "OUT.BIN",
       abcd});
  return out;
}

TEST(HostileInput, EndlessInputsLongFilesAndBadRecordsAreStoppedOrNamed) {
  for (const Row& c : rows()) {
    SCOPED_TRACE(c.what + std::string(" ") + testing::PrintToString(c.args));
    Workspace ws;
    c.setup(ws);
    const TtyResult r = test::run_tty(ws, c.args, "", {}, c.signals);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    std::size_t at = 0;
    for (const std::string& o : c.out) {
      const std::size_t p = r.out.find(o, at);
      EXPECT_NE(p, std::string::npos) << "missing \"" << o << "\" in:\n" << r.out;
      if (p != std::string::npos) at = p + o.size();
    }
    for (const std::string& o : c.out_not) EXPECT_FALSE(has(r.out, o)) << o << " in:\n" << r.out;
    for (const std::string& e : c.err) EXPECT_TRUE(has(r.err, e)) << e << " in:\n" << r.err;
    for (const std::string& e : c.err_not) EXPECT_FALSE(has(r.err, e)) << e << " in:\n" << r.err;
    EXPECT_FALSE(has(r.out, "Data dropped") || has(r.out, "does not define"))
        << "details on standard output:\n"
        << r.out;
    EXPECT_TRUE(ws.read(c.file) == c.bytes) << c.file << " holds " << ws.read(c.file).size();
    // A run that failed keeps what it wrote beside the write file, never at its name.
    const std::string name = c.file;
    if (name.ends_with(".partial")) {
      EXPECT_FALSE(ws.exists(name.substr(0, name.size() - 8))) << name;
    }
  }
}

}  // namespace
}  // namespace rw

// Files that fail under the program: a write file on a full disk for every
// file writer, read files that end in the middle of a record or lack their
// end record, and a directory named where a file is expected. Each run is
// the built romwriter_tty in a copy of the example workspace; each checks
// what the operator sees, the exit status and that no other file changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fault_fixture.h"

namespace rw {
namespace {

using test::changed_files;
using test::count_of;
using test::snapshot;
using test::Workspace;

struct WriteFormat {
  const char* code;  // romwriter_tty write medium code
  const char* name;
};
const std::vector<WriteFormat> kFileWriters = {{"1", "binary"},
                                               {"2", "S format"},
                                               {"4", "Intel hex"},
                                               {"5", "segment Intel hex"},
                                               {"6", "Intel hex 32"}};

bool have_dev_full() { return std::filesystem::exists("/dev/full"); }

// Read (device to file) and Copy (file to file) onto /dev/full: "File write
// error", no completed-run status, nothing else touched.
TEST(DiskFault, FullDiskUnderEveryFileWriterOfReadAndCopy) {
  if (!have_dev_full()) GTEST_SKIP() << "no /dev/full";
  Workspace ws;
  const std::string image = test::image_bytes(0x8000);
  ws.write("IMAGE.BIN", image);
  ws.write("SOCKET.BIN", image);
  for (const auto& w : kFileWriters) {
    const std::string u = std::string("-U") + w.code;
    const std::vector<std::vector<std::string>> runs = {
        {"-R27C256", "-MR", u, "-V/dev/full", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
        {"-MC", "-S1", "-TIMAGE.BIN", u, "-V/dev/full", "-LB", "-X0", "-Y", "-Z0", "-C", "-Q"}};
    for (const auto& args : runs) {
      SCOPED_TRACE(std::string(w.name) + " " + args[1]);
      const auto before = snapshot(ws);
      const auto r = test::run_tty(ws, args, "");
      EXPECT_GE(count_of(r.out, "File write error \n"), 1) << r.out;
      EXPECT_EQ(count_of(r.out, " ok"), 0) << r.out;
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_EQ(changed_files(before, snapshot(ws)), std::set<std::string>{});
    }
  }
}

// A full disk after a good run: the status of the last transfer counts, so
// a session that ends with the failed copy does not end with 5.
TEST(DiskFault, FullDiskAfterAGoodCopyInTheSameSession) {
  if (!have_dev_full()) GTEST_SKIP() << "no /dev/full";
  Workspace ws;
  ws.write("IMAGE.BIN", test::image_bytes(0x400));
  const auto r = test::run_tty(ws, {"-C"},
                               "6\n1\nIMAGE.BIN\n2\nOUT.S\nA\n0\n\n0\n"
                               "6\n1\nIMAGE.BIN\n2\n/dev/full\nA\n0\n\n0\nQ\n");
  EXPECT_EQ(count_of(r.out, "File write error \n"), 1) << r.out;
  EXPECT_EQ(r.status, 0);
  // The first copy's file is whole: header record first, termination last.
  const std::string first = ws.read("OUT.S");
  EXPECT_EQ(first.substr(0, 2), "S0");
  EXPECT_NE(first.find("\nS7"), std::string::npos);
}

struct CutFile {
  const char* what;
  const char* code;  // romwriter_tty read medium code
  std::string bytes;
};

std::vector<CutFile> cut_files() {
  const std::string data = test::image_bytes(0x40, 3);
  const std::string hex = test::intel_hex_of(data);
  const std::string srec = test::srecord_of(data);
  // The third record cut after its address field.
  const std::size_t hex_cut = 2 * hex.find('\n') + 2 + 12;
  const std::size_t srec_cut = 2 * srec.find('\n') + 2 + 10;
  return {
      {"Intel hex cut inside a record", "4", hex.substr(0, hex_cut)},
      {"Intel hex without its end record", "4", test::intel_hex_of(data, false)},
      {"Intel hex 32 cut inside a record", "6", hex.substr(0, hex_cut)},
      {"S-record cut inside a record", "2", srec.substr(0, srec_cut)},
      {"S-record without its termination", "2", test::srecord_of(data, false)},
  };
}

// Copy from a cut file into a binary file: the records before the cut are
// delivered, then "File read error" and the copy stops with status 0. The
// good OUT.BIN of an earlier run stays; what the stopped copy wrote is in
// OUT.BIN.partial, named on standard error.
TEST(DiskFault, ReadFileEndingInsideARecordStopsTheCopy) {
  for (const CutFile& c : cut_files()) {
    SCOPED_TRACE(c.what);
    Workspace ws;
    ws.write("CUT.DAT", c.bytes);
    ws.write("OUT.BIN", "an earlier run's file");
    const auto before = snapshot(ws);
    const auto r = test::run_tty(ws,
                                 {"-MC", std::string("-S") + c.code, "-TCUT.DAT", "-U1",
                                  "-VOUT.BIN", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
                                 "");
    EXPECT_EQ(test::without_times(r.out), "Copy command \nFile read error \n<time>");
    EXPECT_EQ(r.status, 0);
    const std::string out = ws.read("OUT.BIN.partial");
    EXPECT_LE(out.size(), 0x40u);
    EXPECT_EQ(out, test::image_bytes(0x40, 3).substr(0, out.size()));
    if (!out.empty()) {
      EXPECT_NE(r.err.find("OUT.BIN was left as it was; what the stopped run wrote is in "
                           "OUT.BIN.partial"),
                std::string::npos)
          << r.err;
    }
    EXPECT_EQ(changed_files(before, snapshot(ws), {"OUT.BIN.partial"}), std::set<std::string>{});
  }
}

// Write from a cut file: the part may hold what came before the cut, the
// write says it stopped and the status is not that of a completed write.
TEST(DiskFault, ReadFileEndingInsideARecordStopsTheWrite) {
  for (const CutFile& c : cut_files()) {
    SCOPED_TRACE(c.what);
    Workspace ws;
    ws.write("CUT.DAT", c.bytes);
    const auto before = snapshot(ws);
    const auto r = test::run_tty(ws,
                                 {"-R27C256", "-MW", std::string("-S") + c.code, "-TCUT.DAT", "-LA",
                                  "-X0", "-Y", "-Z0", "-C", "-Q"},
                                 "");
    EXPECT_GE(count_of(r.out, "File read error \n"), 1) << r.out;
    EXPECT_GE(count_of(r.err, "Write stopped\n"), 1) << r.out;
    EXPECT_NE(r.status, 5) << r.out;
    EXPECT_EQ(changed_files(before, snapshot(ws), {"SOCKET.BIN"}), std::set<std::string>{});
  }
}

// A directory where a file is expected: as the read file of every file
// format, and as the write file.
TEST(DiskFault, DirectoryGivenWhereAFileIsExpected) {
  for (const char* read_code : {"1", "2", "4"}) {
    SCOPED_TRACE(std::string("read medium ") + read_code);
    Workspace ws;
    std::filesystem::create_directory(ws.path("ADIR"));
    const auto before = snapshot(ws);
    const auto r = test::run_tty(ws,
                                 {"-MC", std::string("-S") + read_code, "-TADIR", "-U1",
                                  "-VOUT.BIN", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
                                 "");
    EXPECT_GE(count_of(r.out, "error"), 1) << r.out;
    EXPECT_EQ(count_of(r.out, " ok"), 0) << r.out;
    EXPECT_NE(r.status, 5);
    EXPECT_EQ(changed_files(before, snapshot(ws), {"OUT.BIN"}), std::set<std::string>{});
    EXPECT_TRUE(ws.read("OUT.BIN").empty());
  }
  for (const auto& w : kFileWriters) {
    SCOPED_TRACE(std::string("write medium ") + w.name);
    Workspace ws;
    ws.write("IMAGE.BIN", test::image_bytes(0x100));
    std::filesystem::create_directory(ws.path("ADIR"));
    const auto before = snapshot(ws);
    const auto r = test::run_tty(ws,
                                 {"-MC", "-S1", "-TIMAGE.BIN", std::string("-U") + w.code, "-VADIR",
                                  "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
                                 "");
    EXPECT_EQ(r.out, "Copy command \nWrite file open error \n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(changed_files(before, snapshot(ws)), std::set<std::string>{});
  }
}

}  // namespace
}  // namespace rw

// The nine operations of romwriter_tty end to end: the built program, run in
// a temporary copy of the example workspace on the simulated board, with
// options and a scripted standard input. The socket's contents are the
// simulated board's image file SOCKET.BIN.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "tty_run.h"

namespace rw {
namespace {

using test::pattern;
using test::TtyResult;
using test::without_times;
using test::Workspace;

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

// One run of the program and what it must print (times replaced by <time>).
struct Step {
  std::vector<std::string> args;
  std::string input;
  std::string out;
  int status;
};

void run_steps(const Workspace& ws, const std::vector<Step>& steps, const std::string& part) {
  for (const Step& s : steps) {
    const TtyResult r = test::run_tty(ws, s.args, s.input);
    std::string cmd;
    for (const auto& a : s.args) cmd += a + " ";
    EXPECT_EQ(without_times(r.out), s.out) << part << ": " << cmd;
    EXPECT_EQ(r.status, s.status) << part << ": " << cmd;
  }
}

struct Part {
  const char* name;
  int32_t bytes;           // size of the part in bytes
  const char* max;         // max_ad in hex, as the messages show it
  const char* erase_text;  // what Erase rom reports (only the EEPROMs are erased)
  int erase_status;        // 0: the part is not erased on the board, a failure
  const char* last_word;   // Read 1 address of the last word after it was cleared
};

TEST(OperationsEndToEnd, EveryOperationOnAByteWideAWordWideAndAnEepromPart) {
  const Part parts[] = {
      {"27C256", 0x8000, "7fff", "", 0, "d = ff00 \n"},  // D8-D15 float high
      {"27C1024", 0x20000, "ffff", "", 0, "d = 0 \n"},
      {"AT28C256", 0x8000, "7fff", "Erase AT28C256 \n", 3, "d = ff00 \n"},
  };
  for (const Part& p : parts) {
    Workspace ws;
    const auto size = static_cast<std::size_t>(p.bytes);
    const std::string image = pattern(size);
    ws.write("IMAGE.BIN", image);
    // The EPROMs come blank; the EEPROM holds an old pattern until Erase rom.
    if (*p.erase_text != 0) ws.write("SOCKET.BIN", pattern(size, 0x55));
    const std::string r = std::string("-R") + p.name;
    const std::string max = p.max;
    const std::vector<Step> steps = {
        {{r, "-MRE", "-Q"},
         "\n",
         "Erase rom command \nErase rom start ok? Yes:{ENTER}/No:{N}" + std::string(p.erase_text) +
             "<time>",
         p.erase_status},
        {{r, "-ME", "-X0", "-Y", "-Q"},
         "\n",
         "Erase check \nErase check start ok? Yes:{ENTER}/No:{N}Erase check ok \n<time>",
         3},
        {{r, "-MW", "-S1", "-TIMAGE.BIN", "-LA", "-X0", "-Y", "-Z0", "-Q"},
         "\n",
         "Write command \nWrite start ok? Yes:{ENTER}/No:{N}<time>All address verify \n<time>",
         5},
        {{r, "-MV", "-S1", "-TIMAGE.BIN", "-I1", "-LA", "-X0", "-Y", "-Z0", "-Q"},
         "\n",
         "Verify command \nVerify start ok? Yes:{ENTER}/No:{N}<time>Verify ok \n",
         5},
        {{r, "-MR", "-U1", "-VBACK.BIN", "-LA", "-X0", "-Y", "-Z0", "-Q"},
         "\n",
         "Read command \nRead start ok? Yes:{ENTER}/No:{N}<time>",
         5},
        {{"-MC", "-S1", "-TBACK.BIN", "-U6", "-VBACK.HEX", "-LA", "-X0", "-Y", "-Z0", "-Q"},
         "\n",
         "Copy command \nCopy start ok? Yes:{ENTER}/No:{N}<time>",
         5},
        {{r, "-MV", "-S6", "-TBACK.HEX", "-I1", "-LA", "-X0", "-Y", "-Z0", "-Q", "-C"},
         "",
         "Verify command \n<time>Verify ok \n",
         5},
        // The last word with every bit cleared, which any part can take.
        {{r, "-MWR", "-A" + max, "-D0", "-Q"}, "", "Write ok \n", 3},
        {{r, "-MRR", "-A" + max, "-Q"}, "", "ad = " + max + " " + p.last_word, 3},
    };
    run_steps(ws, steps, p.name);

    std::string expected = image;
    expected[size - 1] = 0;
    if (std::string(p.name) == "27C1024") expected[size - 2] = 0;
    EXPECT_EQ(ws.read("BACK.BIN"), image) << p.name;
    EXPECT_TRUE(ws.read("SOCKET.BIN") == expected)
        << p.name << ": the socket holds what was written";

    // A programmed part: ten reports, then the check gives up.
    const TtyResult ec = test::run_tty(ws, {r, "-ME", "-X0", "-Y", "-Q", "-C"}, "");
    EXPECT_EQ(count(ec.out, "Not erased  \n"), 10) << p.name;
    EXPECT_EQ(count(ec.out, "Erase check ok"), 0) << p.name;
  }
}

TEST(OperationsEndToEnd, MemoryEraseFillsTheBufferWithTheGivenByte) {
  Workspace ws;
  // Memory erase of 100h bytes from 10h with 5Ah, then a Copy of the buffer's
  // first 120h bytes to a binary file from the menu of the same session.
  const TtyResult r = test::run_tty(ws, {"-MME", "-X10", "-Y100", "-D5A", "-C"},
                                    "6\n3\n1\nMEM.BIN\nA\n0\n120\n0\nQ\n");
  const std::string out = without_times(r.out);
  EXPECT_EQ(out.substr(0, out.find("\nCommand")), "Memory erase command \n<time>");
  EXPECT_EQ(r.status, 5);
  const std::string mem = ws.read("MEM.BIN");
  ASSERT_EQ(mem.size(), 0x120u);
  EXPECT_EQ(mem.substr(0x10, 0x100), std::string(0x100, '\x5a'));
  EXPECT_EQ(mem.find('\x5a'), 0x10u);
  EXPECT_EQ(mem.find_last_of('\x5a'), 0x10Fu);
}

// The refusals and the runs that stop, each from a fresh workspace holding
// IMAGE.BIN (a 27C256 pattern) and, where a case says so, a programmed part.
struct Failure {
  const char* what;
  std::vector<std::string> args;
  std::string input;
  std::vector<std::string> env;
  std::function<void(const Workspace&)> setup;
  std::string out;  // the whole output, times replaced
  int status;
  std::function<void(const Workspace&)> check;
};

// The image with the bytes at the given addresses inverted.
std::string with_differences(std::string image, std::initializer_list<std::size_t> at) {
  for (std::size_t a : at) image[a] = static_cast<char>(~image[a]);
  return image;
}

// One Intel hex data record of image[a, a+n), its checksum broken if bad.
std::string hex_record(const std::string& image, std::size_t a, std::size_t n, bool bad = false) {
  char buf[16];
  std::snprintf(buf, sizeof buf, ":%02X%04X00", static_cast<unsigned>(n), static_cast<unsigned>(a));
  std::string line = buf;
  auto sum = static_cast<unsigned>(n + ((a >> 8) & 0xFF) + (a & 0xFF));
  for (std::size_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(image[a + i]);
    sum += b;
    std::snprintf(buf, sizeof buf, "%02X", b);
    line += buf;
  }
  std::snprintf(buf, sizeof buf, "%02X\r\n", ((0x100 - (sum & 0xFF)) & 0xFF) ^ (bad ? 1u : 0u));
  return line + buf;
}

// The image as Intel hex records of 16 bytes, the checksum of record `bad`
// (if any) broken.
std::string as_intel_hex(const std::string& image, int bad = -1) {
  std::string out;
  for (std::size_t a = 0; a < image.size(); a += 16)
    out += hex_record(image, a, 16, static_cast<int>(a / 16) == bad);
  return out + ":00000001FF\r\n";
}

TEST(OperationsEndToEnd, RefusalsAndRunsThatStop) {
  const std::string image = pattern(0x8000);
  const auto programmed = [&](const Workspace& ws) { ws.write("SOCKET.BIN", image); };
  const std::vector<std::string> write = {"-R27C256", "-MW", "-S1", "-TIMAGE.BIN", "-LA",
                                          "-X0",      "-Y",  "-Z0", "-Q",          "-C"};
  const auto verify_from = [](const char* medium, const char* file) {
    return std::vector<std::string>{"-R27C256",
                                    "-MV",
                                    std::string("-S") + medium,
                                    std::string("-T") + file,
                                    "-I1",
                                    "-LA",
                                    "-X0",
                                    "-Y",
                                    "-Z0",
                                    "-Q",
                                    "-C"};
  };
  const std::vector<Failure> cases = {
      {"a bad answer to the first question makes the rest do nothing",
       {"-MW", "-Q"},
       "NOPE\n",
       {},
       nullptr,
       "Write command \nInput rom type = Rom type input error \nExit error input \n",
       3,
       [](const Workspace& ws) { EXPECT_FALSE(ws.exists("SOCKET.BIN")); }},
      // With a dead timer any power-up would report "Board timer does not answer".
      {"a missing read file never powers the board",
       {"-R27C256", "-MW", "-S1", "-TNONE.BIN", "-LA", "-X0", "-Y", "-Z0", "-Q", "-C"},
       "",
       {"ROMW_SIM=timer=dead"},
       nullptr,
       "Write command \nRead file open error \n",
       0,  // the job could not start: a failure, not "nothing ran"
       nullptr},
      {"one verify difference: reported, no \"Verify ok\", the run completes and fails",
       verify_from("1", "DIFF.BIN"),
       "",
       {},
       [&](const Workspace& ws) {
         programmed(ws);
         ws.write("DIFF.BIN", with_differences(image, {0x123}));
       },
       "Verify command \nVerify error(Rom)   Read_f_ad = 123 data = c1   Rom_adrs = 123 "
       "data = 3e \n<time>",
       0,
       nullptr},
      {"two verify differences stop the transfer",
       verify_from("1", "DIFF.BIN"),
       "",
       {},
       [&](const Workspace& ws) {
         programmed(ws);
         ws.write("DIFF.BIN", with_differences(image, {0x123, 0x4567}));
       },
       "Verify command \nVerify error(Rom)   Read_f_ad = 123 data = c1   Rom_adrs = 123 "
       "data = 3e \nVerify error(Rom)   Read_f_ad = 4567 data = 49   Rom_adrs = 4567 data = b6 "
       "\n<time>",
       0,
       nullptr},
      // Without the mend "Verify ok" followed the checksum error.
      {"a checksum error ends the verify without \"Verify ok\"",
       verify_from("4", "BAD.HEX"),
       "",
       {},
       [&](const Workspace& ws) {
         programmed(ws);
         ws.write("BAD.HEX", as_intel_hex(image, 3));
       },
       "Verify command \ncase 8 \nCheck sum error \nAddress = 30 \nsum =  b8 ends = 49 \n"
       "<time>",
       0,
       nullptr},
      {"Read 1 address beyond the device",
       {"-R27C256", "-MRR", "-A8000", "-Q"},
       "",
       {},
       nullptr,
       "Address over \ninput address = 8000  \nrom max address = 7fff \n",
       3,
       nullptr},
      {"Copy from binary to memory opens only the read file",
       {"-MC", "-S1", "-TIMAGE.BIN", "-U3", "-VKEEP.BIN", "-LA", "-X0", "-Y", "-Z0", "-Q", "-C"},
       "",
       {},
       [](const Workspace& ws) { ws.write("KEEP.BIN", "keep"); },
       "Copy command \n<time>",
       5,
       [](const Workspace& ws) { EXPECT_EQ(ws.read("KEEP.BIN"), "keep"); }},
      {"a stuck cell: Write stops at the second failed address",
       write,
       "",
       {"ROMW_SIM=stuck=10:ff,stuck=20:ff"},
       nullptr,
       "Write command \n"
       "Can't writed \nad = 10 d0 = ff  d1 = ff \n        dr0 = 10 dr1 = ff \n"
       "Can't writed \nad = 20 d0 = ff  d1 = ff \n        dr0 = 20 dr1 = ff \n"
       "<time>All address verify \n"
       "Verify error(Rom)   Read_f_ad = 10 data = 10   Rom_adrs = 10 data = ff \n"
       "Verify error(Rom)   Read_f_ad = 20 data = 20   Rom_adrs = 20 data = ff \n"
       "Verify error(Rom)   Read_f_ad = 21 data = 21   Rom_adrs = 21 data = ff \n"
       "<time>",
       0,
       [&](const Workspace& ws) {
         const std::string socket = ws.read("SOCKET.BIN");
         ASSERT_EQ(socket.size(), image.size());
         EXPECT_EQ(socket.substr(0, 0x21), image.substr(0, 0x21));
         EXPECT_EQ(socket.substr(0x21), std::string(0x8000 - 0x21, '\xff'));
       }},
      {"an undefined programming voltage: power-up refuses, nothing is transferred",
       write,
       "",
       {"ROMW_SIM=timer=dead"},
       [](const Workspace& ws) {
         // The 27C256 records ask for a Vpp that VC.CFG does not define.
         std::string cfg = ws.read("ROM.CFG");
         for (std::size_t p = cfg.find("\n27C256     "); p != std::string::npos;
              p = cfg.find("\n27C256     ", p + 1))
           cfg.replace(p + 1 + 50, 7, "99V    ");
         ws.write("ROM.CFG", cfg);
       },
       "Vpp voltage undefined \nWrite command \n",
       0,
       nullptr},
      // An empty -L sets no alignment: refused before anything is opened.
      {"a transfer without an alignment",
       {"-MC", "-S1", "-TIMAGE.BIN", "-U1", "-VOUT.BIN", "-L", "-X0", "-Y", "-Z0", "-Q", "-C"},
       "",
       {},
       nullptr,
       "a: 8bit mpu   8bit  \nb: 16bit mpu  16bit rom \nc: 16bit mpu  16bit rom (invert) \n"
       "d0-1: 16bit mpu  8bit rom\ne0-1: 32bit mpu  16bit rom\n"
       "f0-1: 32bit mpu  16bit rom (invert)\ng0-3: 32bit mpu  8bit rom\n"
       "h0-2: 16bit mpu  8bit rom (to mem)\n"
       "Copy command \nAlignmnt input error \nExit error input \n",
       3,
       [](const Workspace& ws) { EXPECT_FALSE(ws.exists("OUT.BIN")); }},
      {"a part without programming method",
       {"-R28F010", "-MW", "-S1", "-TIMAGE.BIN", "-LA", "-X0", "-Y", "-Z0", "-Q", "-C"},
       "",
       {"ROMW_SIM=timer=dead"},
       nullptr,
       "Write command \nNo programming method for this device on this board \n",
       0,
       nullptr},
  };
  for (const Failure& c : cases) {
    Workspace ws;
    ws.write("IMAGE.BIN", image);
    if (c.setup) c.setup(ws);
    const TtyResult r = test::run_tty(ws, c.args, c.input, c.env);
    EXPECT_EQ(without_times(r.out), c.out) << c.what;
    EXPECT_EQ(r.status, c.status) << c.what;
    if (c.check) c.check(ws);
  }
}

// A 16-bit part met at odd byte addresses: a word whose two bytes reach the
// writer in different calls, a window that starts at an odd byte, and a
// difference in a high byte.
TEST(OperationsEndToEnd, WordWidePartAtOddByteAddresses) {
  Workspace ws;
  const std::string image = pattern(0x200, 3);
  // Bytes 0-4, then a jump to 100h-10Fh, then back to 5-8: the word at byte
  // 4 gets its low byte in one writer call and its high byte in another.
  ws.write("SPLIT.HEX", hex_record(image, 0, 5) + hex_record(image, 0x100, 16) +
                            hex_record(image, 5, 4) + ":00000001FF\r\n");
  TtyResult r = test::run_tty(
      ws, {"-R27C1024", "-MW", "-S4", "-TSPLIT.HEX", "-LA", "-X0", "-Y", "-Z0", "-Q", "-C"}, "");
  EXPECT_EQ(without_times(r.out), "Write command \n<time>All address verify \n<time>");
  EXPECT_EQ(r.status, 5);
  std::string expected(0x20000, '\xff');
  expected.replace(0, 9, image.substr(0, 9));
  expected.replace(0x100, 16, image.substr(0x100, 16));
  EXPECT_TRUE(ws.read("SOCKET.BIN") == expected) << "both halves of the split word programmed";

  // From odd byte 101h, three bytes: the high byte of word 80h first.
  r = test::run_tty(
      ws, {"-R27C1024", "-MR", "-U1", "-VODD.BIN", "-LA", "-X101", "-Y3", "-Z0", "-Q", "-C"}, "");
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(ws.read("ODD.BIN"), image.substr(0x101, 3));

  // A difference in the high byte of word 80h: the odd address and d1.
  std::string source = expected.substr(0, 0x200);
  source[0x103] = static_cast<char>(~source[0x103]);
  ws.write("DIFF.BIN", source);
  r = test::run_tty(
      ws, {"-R27C1024", "-MV", "-S1", "-TDIFF.BIN", "-I1", "-LA", "-X0", "-Y", "-Z0", "-Q", "-C"},
      "");
  char line[128];
  std::snprintf(line, sizeof line,
                "Verify command \nVerify error(Rom)   Read_f_ad = 103 data = %x   Rom_adrs = 103 "
                "data = %x \n<time>",
                static_cast<unsigned char>(source[0x103]),
                static_cast<unsigned char>(image[0x103]));
  EXPECT_EQ(without_times(r.out), line);
  EXPECT_EQ(r.status, 0);
}

// A 16-bit image split over two byte-wide parts (D0 even bytes, D1 odd
// bytes) and interleaved again in the buffer with H0 and H1.
TEST(OperationsEndToEnd, SixteenBitImageOverTwoByteWidePartsAndBack) {
  Workspace ws;
  const std::string image = pattern(0x10000, 7);
  ws.write("WORDS.BIN", image);
  for (const char* half : {"D0", "D1"}) {
    const std::string socket = std::string(half) + ".BIN";
    const TtyResult r = test::run_tty(ws,
                                      {"-R27C256", "-MW", "-S1", "-TWORDS.BIN",
                                       std::string("-L") + half, "-X0", "-Y", "-Z0", "-Q", "-C"},
                                      "", {"ROMW_SIM=image=" + socket});
    EXPECT_EQ(without_times(r.out), "Write command \n<time>All address verify \n<time>") << half;
    EXPECT_EQ(r.status, 5) << half;
    std::string expected;
    for (std::size_t a = (half[1] == '0' ? 0 : 1); a < image.size(); a += 2) expected += image[a];
    EXPECT_TRUE(ws.read(socket) == expected) << half;
  }
  // Both parts as the two halves of one 27C512; read each into the buffer
  // and copy the buffer out, all in one session.
  ws.write("BOTH.BIN", ws.read("D0.BIN") + ws.read("D1.BIN"));
  const TtyResult r =
      test::run_tty(ws, {"-R27C512", "-MR", "-U3", "-LH0", "-X0", "-Y8000", "-Z0", "-C"},
                    "2\n27C512\n3\nH1\n8000\n8000\n0\n"     // Read, the odd bytes
                    "6\n3\n1\nBUILT.BIN\nA\n0\n10000\n0\n"  // Copy the buffer to a file
                    "Q\n",
                    {"ROMW_SIM=image=BOTH.BIN"});
  EXPECT_EQ(r.status, 5);
  EXPECT_TRUE(ws.read("BUILT.BIN") == image) << "rebuilt byte for byte";
}

// The exit status follows the last transfer; an input that ends at any
// prompt ends the program with it.
TEST(OperationsEndToEnd, ExitStatusFollowsTheLastTransfer) {
  struct Session {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    int status;
    const char* last_prompt;  // what the output ends with
  };
  const std::vector<Session> sessions = {
      {"no transfer ran", {"-R27C256", "-MRR", "-A0"}, "", 3, "Exec mode input = "},
      {"a transfer ran to its end, input ends in the next command's questions",
       {"-MC", "-S1", "-TIMAGE.BIN", "-U1", "-VOUT.BIN", "-LA", "-X0", "-Y", "-Z0", "-C"},
       "1\n27C256\n",
       5,
       " Input = "},
      {"input ends at a confirmation after a run that stopped",
       {"-R27C256", "-MV", "-S1", "-TDIFF.BIN", "-I1", "-LA", "-X0", "-Y", "-Z0"},
       "\n3\n27C256\n0\n\n",
       0,
       "Erase check start ok? Yes:{ENTER}/No:{N}"},
  };
  for (const Session& s : sessions) {
    Workspace ws;
    const std::string image = pattern(0x8000);
    ws.write("IMAGE.BIN", image);
    ws.write("SOCKET.BIN", image);
    ws.write("DIFF.BIN", with_differences(image, {1, 2}));
    const TtyResult r = test::run_tty(ws, s.args, s.input);
    EXPECT_EQ(r.status, s.status) << s.what;
    const std::string tail = s.last_prompt;
    ASSERT_GE(r.out.size(), tail.size()) << s.what;
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail) << s.what;
  }
}

}  // namespace
}  // namespace rw

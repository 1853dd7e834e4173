// Mistakes an operator makes, run through the built romwriter_tty on the
// simulated board: none of them may end as if all were well. Each ends with
// its message (the details on standard error), a failing status, and, where
// nothing may be programmed, the part exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "support/record_text.h"
#include "tty_run.h"

namespace rw {
namespace {

using test::has;
using test::hex2;
using test::pattern;
using test::TtyResult;
using test::Workspace;

// Intel hex records of 16 bytes of image from `from` on, their address
// counted from `base`; a type-04 record before each 64 KiB; the checksum of
// record number `bad` broken.
std::string intel_hex(const std::string& image, std::size_t base = 0, int bad = -1) {
  std::string out;
  for (std::size_t a = 0; a < image.size(); a += 16) {
    const std::size_t at = base + a;
    if (a == 0 || at % 0x10000 == 0) {
      const unsigned upper = static_cast<unsigned>(at >> 16);
      out += ":02000004" + hex2(upper >> 8) + hex2(upper) +
             hex2(0x100 - ((6 + (upper >> 8) + upper) & 0xFF)) + "\r\n";
    }
    unsigned sum = 16 + static_cast<unsigned>(((at >> 8) & 0xFF) + (at & 0xFF));
    std::string line =
        ":10" + hex2(static_cast<unsigned>(at >> 8)) + hex2(static_cast<unsigned>(at)) + "00";
    for (std::size_t i = 0; i < 16; ++i) {
      const auto b = static_cast<unsigned char>(image[a + i]);
      sum += b;
      line += hex2(b);
    }
    const unsigned ck =
        ((0x100 - (sum & 0xFF)) & 0xFF) ^ (static_cast<int>(a / 16) == bad ? 1u : 0u);
    out += line + hex2(ck) + "\r\n";
  }
  return out + ":00000001FF\r\n";
}

// S3 records of 16 bytes of image at base + offset, then an S7.
std::string srecords(const std::string& image, uint32_t base) {
  std::string out;
  for (std::size_t a = 0; a < image.size(); a += 16) {
    const uint32_t at = base + static_cast<uint32_t>(a);
    unsigned sum = 21;
    std::string line = "S315";
    for (int k = 3; k >= 0; --k) {
      sum += (at >> (8 * k)) & 0xFF;
      line += hex2(at >> (8 * k));
    }
    for (std::size_t i = 0; i < 16; ++i) {
      const auto b = static_cast<unsigned char>(image[a + i]);
      sum += b;
      line += hex2(b);
    }
    out += line + hex2(~sum) + "\r\n";
  }
  return out + "S70500000000FA\r\n";
}

// A word-wide part with every low (even) byte programmed to 00h, the high
// (odd) bytes still blank.
std::string low_bytes_programmed(std::size_t n) {
  std::string s(n, '\xff');
  for (std::size_t a = 0; a < n; a += 2) s[a] = '\0';
  return s;
}

struct Mistake {
  const char* what;
  std::function<void(const Workspace&)> setup;
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::vector<std::string> out;  // on standard output, in this order
  std::vector<std::string> err;  // on standard error
  int status;
  bool part_unchanged;  // SOCKET.BIN byte for byte as before the run
};

std::vector<std::string> write_args(const char* part, const char* medium, const char* file,
                                    const char* top = "-X0", const char* offset = "-Z0") {
  return {std::string("-R") + part,
          "-MW",
          std::string("-S") + medium,
          std::string("-T") + file,
          "-LA",
          top,
          "-Y",
          offset,
          "-C",
          "-Q"};
}

TEST(UserMistakes, EndAsFailuresWithTheirMessage) {
  const std::string image = pattern(0x8000);
  const std::vector<Mistake> cases = {
      {"one cell that will not program",
       [&](const Workspace& ws) { ws.write("IMAGE.BIN", image); },
       write_args("27C256", "1", "IMAGE.BIN"),
       {"ROMW_SIM=stuck=100:ff"},
       {"Can't writed \nad = 100 ", "All address verify \n", "Verify error(Rom)"},
       {"Summary: 32768 bytes"},
       0,
       false},
      {"a cell stuck at 0 where the image needs a 1: the part is not blank",
       [&](const Workspace& ws) { ws.write("IMAGE.BIN", image); },
       write_args("27C256", "1", "IMAGE.BIN"),
       {"ROMW_SIM=stuck=100:00"},
       {},
       {"not blank: 1 bytes", "first at address 100", "Nothing was programmed"},
       0,
       true},
      // Word-wide: the even byte is the low byte D0-D7, the odd one D8-D15.
      {"a 27C1024 whose low bytes are programmed, an image that needs a 1 in one of them",
       [](const Workspace& ws) {
         const std::string part = low_bytes_programmed(0x20000);
         std::string img = part;
         img[0x101] = 0x5A;  // a high byte: the part can take it
         img[0x300] = 0x01;  // a low byte: it cannot
         ws.write("SOCKET.BIN", part);
         ws.write("IMAGE.BIN", img);
       },
       write_args("27C1024", "1", "IMAGE.BIN"),
       {},
       {},
       {"not blank: 1 bytes", "first at address 300", "Nothing was programmed"},
       0,
       true},
      {"a 64 KiB image written into a 27C256",
       [&](const Workspace& ws) { ws.write("IMAGE.BIN", pattern(0x10000)); },
       write_args("27C256", "1", "IMAGE.BIN"),
       {},
       {},
       {"Data dropped: 32768 bytes beyond the last address 7fff of the sink, the first from "
        "source address 8000",
        "Nothing was programmed"},
       0,
       true},
      {"a 128 KiB part read into plain Intel hex",
       [&](const Workspace& ws) { ws.write("SOCKET.BIN", pattern(0x20000)); },
       {"-R27C010", "-MR", "-U4", "-VOUT.HEX", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {},
       {"Read command \n"},
       {"Data dropped: 65536 bytes beyond the last address ffff of the sink, the first from "
        "source address 10000"},
       0,
       true},
      {"a plain Intel hex read medium for records above 64 KiB",
       [&](const Workspace& ws) { ws.write("BIG.HEX", intel_hex(pattern(0x20000))); },
       write_args("27C010", "4", "BIG.HEX"),
       {},
       {},
       {"Data dropped: 65536 bytes beyond the last address ffff of the read medium, the first "
        "at address 10000"},
       0,
       true},
      {"S-records based at 80000h written from top address 0",
       [&](const Workspace& ws) { ws.write("HIGH.S", srecords(image, 0x80000)); },
       write_args("27C256", "2", "HIGH.S"),
       {},
       {},
       {"Data dropped: 32768 bytes beyond the last address 7fff of the sink, the first from "
        "source address 80000"},
       0,
       true},
      {"a bad checksum in record 100 of a hex file for a UV part",
       [&](const Workspace& ws) { ws.write("BAD.HEX", intel_hex(image, 0, 100)); },
       write_args("27C256", "6", "BAD.HEX"),
       {},
       {"case 8 \nCheck sum error \nAddress = 640 \n"},
       {"BAD.HEX: line 102", "Nothing was programmed"},
       0,
       true},
      {"an image that leaves FFh where the part holds a programmed byte",
       [&](const Workspace& ws) {
         std::string part(0x8000, '\xFF');
         part[0x5000] = 0x00;
         std::string img = image.substr(0, 0x3000) + std::string(0x5000, '\xFF');
         ws.write("IMAGE.BIN", img);
         ws.write("SOCKET.BIN", part);
       },
       write_args("27C256", "1", "IMAGE.BIN"),
       {},
       {},
       {"not blank: 1 bytes", "first at address 5000", "Nothing was programmed"},
       0,
       true},
      {"a programmed UV part written with other data",
       [&](const Workspace& ws) {
         ws.write("IMAGE.BIN", image);
         ws.write("SOCKET.BIN", pattern(0x8000, 0x33));
       },
       write_args("27C256", "1", "IMAGE.BIN"),
       {},
       {},
       {"The part is not blank:", "Nothing was programmed"},
       0,
       true},
      {"a window that the offset puts beyond the part",
       [&](const Workspace& ws) { ws.write("IMAGE.BIN", image); },
       write_args("27C256", "1", "IMAGE.BIN", "-X0", "-Z8000"),
       {},
       {},
       {"Data dropped: 32768 bytes beyond the last address 7fff of the sink"},
       0,
       true},
      {"a window with no data in it",
       [&](const Workspace& ws) { ws.write("HIGH.S", srecords(image.substr(0, 0x100), 0x4000)); },
       {"-R27C256", "-MW", "-S2", "-THIGH.S", "-LA", "-X0", "-Y100", "-Z0", "-C", "-Q"},
       {},
       {},
       {"No data in the window"},
       0,
       true},
      {"Verify with the whole window beyond the part",
       [&](const Workspace& ws) {
         ws.write("IMAGE.BIN", image);
         ws.write("SOCKET.BIN", image);
       },
       {"-R27C256", "-MV", "-S1", "-TIMAGE.BIN", "-I1", "-LA", "-X0", "-Y", "-Z8000", "-C", "-Q"},
       {},
       {"Verify command \n"},
       {"Data dropped: 32768 bytes"},
       0,
       true},
      {"an erase check that finds programmed bytes",
       [&](const Workspace& ws) { ws.write("SOCKET.BIN", image); },
       {"-R27C256", "-ME", "-X0", "-Y", "-C", "-Q"},
       {},
       {"Not erased  \n"},
       {},
       0,
       true},
      {"Copy with the same file as source and destination",
       [&](const Workspace& ws) { ws.write("SAME.BIN", image); },
       {"-MC", "-S1", "-TSAME.BIN", "-U1", "-V./same.bin", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
       {},
       {"Write file open error \n"},
       {"the write file is the read file"},
       0,
       true},
  };
  for (const Mistake& c : cases) {
    SCOPED_TRACE(c.what);
    Workspace ws;
    c.setup(ws);
    const bool had_socket = ws.exists("SOCKET.BIN");
    const std::string before = ws.read("SOCKET.BIN");
    const TtyResult r = test::run_tty(ws, c.args, "", c.env);
    std::size_t at = 0;
    for (const std::string& o : c.out) {
      const std::size_t p = r.out.find(o, at);
      EXPECT_NE(p, std::string::npos) << "missing \"" << o << "\" in:\n" << r.out;
      if (p != std::string::npos) at = p + o.size();
    }
    // A run that stopped says so on standard error: standard output keeps
    // the system's texts only.
    EXPECT_FALSE(has(r.out, " stopped \n")) << r.out;
    for (const std::string& e : c.err) EXPECT_TRUE(has(r.err, e)) << e << " in:\n" << r.err;
    EXPECT_FALSE(has(r.out, "Verify ok")) << r.out;
    EXPECT_FALSE(has(r.out, "Summary") || has(r.out, "Data dropped")) << "details on stdout";
    EXPECT_EQ(r.status, c.status);
    if (c.part_unchanged) {
      EXPECT_EQ(ws.exists("SOCKET.BIN"), had_socket);
      EXPECT_TRUE(ws.read("SOCKET.BIN") == before) << "the part was changed";
    }
    if (std::string(c.what).rfind("Copy", 0) == 0) {
      EXPECT_TRUE(ws.read("SAME.BIN") == image) << "the file was emptied";
    }
  }
}

// The bitwise CRC-32 of IEEE 802.3, as a reference for the summary.
uint32_t crc32_of(const std::string& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? (c >> 1) ^ 0xEDB88320u : c >> 1;
  }
  return ~c;
}

TEST(UserMistakes, AGoodWriteRunsAsBeforeWithItsSummaryOnStandardError) {
  Workspace ws;
  const std::string image = pattern(0x8000, 5);
  ws.write("IMAGE.HEX", intel_hex(image));
  const TtyResult r = test::run_tty(ws, write_args("27C256", "6", "IMAGE.HEX"), "");
  EXPECT_EQ(r.status, 5);
  EXPECT_TRUE(ws.read("SOCKET.BIN") == image);
  unsigned sum = 0;
  for (unsigned char b : image) sum += b;
  char line[160];
  std::snprintf(line, sizeof line,
                "Summary: 32768 bytes to sink addresses 0-7fff, window everything from 0, sum-16 "
                "%04x, CRC-32 %08x",
                sum & 0xFFFF, crc32_of(image));
  // The blank part already holds the image's FFh bytes: they get no pulse.
  const auto blank = std::count(image.begin(), image.end(), '\xFF');
  ASSERT_GT(blank, 0);
  const std::string programmed =
      std::string(line) + ", no pulse for " + std::to_string(blank) + " bytes already FFh\n";
  // Once for the programming pass, once for the verify pass (with the sums
  // of what it read back from the part: here the image's own), each with
  // the time the pass took on the board; then the job's result line.
  char read_back[80];
  std::snprintf(read_back, sizeof read_back, "; read from the part: sum-16 %04x, CRC-32 %08x",
                sum & 0xFFFF, crc32_of(image));
  const std::regex board_time(", device time [0-9]+\\.[0-9]{3} s\n");
  EXPECT_EQ(
      std::regex_replace(r.err, board_time, "\n"),
      programmed + line + read_back + "\n" +
          "Result: Write, file IMAGE.HEX (ihex32), device 27C256, window everything from 0: OK\n");
  EXPECT_EQ(std::distance(std::sregex_iterator(r.err.begin(), r.err.end(), board_time),
                          std::sregex_iterator()),
            2);
  EXPECT_EQ(r.out.find("Write command \n"), 0u);
  EXPECT_TRUE(has(r.out, "All address verify \n"));
  EXPECT_FALSE(has(r.out, "stopped"));
}

// A programmed part that can take the image, because the image only clears
// bits it holds at 1, is programmed: the check before the first pulse
// compares each byte with its own lane of the part.
TEST(UserMistakes, APatchThatOnlyClearsBitsIsProgrammed) {
  struct Patch {
    const char* part;
    std::string before;
    std::string after;
  };
  std::string uv = pattern(0x8000, 0x21);
  std::string uv_patched = uv;
  uv_patched[5] = static_cast<char>(uv[5] & 0x0F);
  uv_patched[0x7000] = '\0';
  const std::string word = low_bytes_programmed(0x20000);
  std::string word_patched = word;
  for (std::size_t a = 1; a < word.size(); a += 2) word_patched[a] = static_cast<char>(a * 7);
  const Patch cases[] = {{"27C256", uv, uv_patched}, {"27C1024", word, word_patched}};
  for (const Patch& c : cases) {
    SCOPED_TRACE(c.part);
    Workspace ws;
    ws.write("SOCKET.BIN", c.before);
    ws.write("IMAGE.BIN", c.after);
    const TtyResult r = test::run_tty(ws, write_args(c.part, "1", "IMAGE.BIN"), "");
    EXPECT_EQ(r.status, 5) << r.out << r.err;
    EXPECT_FALSE(has(r.err, "not blank")) << r.err;
    EXPECT_TRUE(ws.read("SOCKET.BIN") == c.after) << "the patch was not programmed";
  }
}

// A second failed address, or a second difference, in the last partial
// block: the engine's final call meets it, and the run stops all the same.
TEST(UserMistakes, SecondFailureInTheLastPartialBlockStopsTheRun) {
  Workspace ws;
  const std::string image = pattern(0x7F8);
  ws.write("IMAGE.BIN", image);
  const TtyResult w = test::run_tty(ws, write_args("27C256", "1", "IMAGE.BIN"), "",
                                    {"ROMW_SIM=stuck=7f2:ff,stuck=7f5:ff"});
  EXPECT_EQ(w.status, 0);
  EXPECT_TRUE(has(w.err, "Write stopped\n")) << w.out;
  EXPECT_TRUE(has(w.err, "Verify stopped\n")) << w.out;
}

TEST(UserMistakes, InputThatNeverEndsALineKeepsMemoryFlat) {
  Workspace ws;
  // 16 MiB without a line end at the command prompt, then the end of input.
  const TtyResult r = test::run_tty(ws, {}, std::string(16 << 20, 'x'));
  EXPECT_EQ(r.status, 3);
  EXPECT_TRUE(has(r.out, "Command missing \n"));
}

// An input that never blocks and never ends a line (/dev/zero, a serial line
// sending noise): a signal at the prompt still ends the program as Q would.
TEST(UserMistakes, SignalAtAPromptReadingEndlessInputEndsTheProgram) {
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig);
    Workspace ws;
    const TtyResult r =
        test::run_tty_from(ws, {}, "/dev/zero", {}, {{sig, 100, "Exec mode input = "}});
    EXPECT_EQ(r.status, 3) << "killed after 30 s: the signal was not seen";
  }
}

TEST(UserMistakes, TypedFileNameReachesTheFileSystemAsTyped) {
  Workspace ws;
  const std::string name = "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF.bin";  // データ.bin in UTF-8
  ws.write(name, pattern(0x40));
  const TtyResult r =
      test::run_tty(ws, {"-MC", "-S1", "-U1", "-LA", "-X0", "-Y", "-Z0", "-C", "-Q"},
                    name + "\nCOPY-" + name + "\n");
  EXPECT_EQ(r.status, 5) << r.out << r.err;
  EXPECT_TRUE(ws.read("COPY-" + name) == pattern(0x40));
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// Ctrl-C (and a second one while stopping) during the Write of a 1 MiB part:
// the run stops between two addresses, the board is powered down and the
// part's image saved whole, "Interrupted", status 0, no verify pass. On a
// slow machine the request may come while the part is still being checked:
// then nothing is programmed at all.
TEST(UserMistakes, InterruptStopsTheWriteBetweenAddresses) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    Workspace ws;
    const std::string image = pattern(0x100000, 9);
    ws.write("BIG.BIN", image);
    const TtyResult r = test::run_tty(ws, write_args("27C080", "1", "BIG.BIN"), "", {},
                                      {{sig, 150, "Write command"}, {SIGINT, 170}});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(has(r.err, "Interrupted\n")) << r.err;
    EXPECT_TRUE(has(r.err, "Write stopped\n")) << r.out;
    EXPECT_FALSE(has(r.out, "All address verify")) << r.out;
    const std::string part = ws.read("SOCKET.BIN");
    if (part.empty()) continue;  // stopped before the first pulse
    ASSERT_EQ(part.size(), image.size()) << "the image file is whole";
    // Programmed up to where it stopped, blank after it.
    std::size_t done = 0;
    while (done < part.size() && part[done] == image[done]) ++done;
    EXPECT_LT(done, part.size()) << "still running when the signal came";
    EXPECT_EQ(part.find_first_not_of('\xff', done), std::string::npos);
  }
}

}  // namespace
}  // namespace rw

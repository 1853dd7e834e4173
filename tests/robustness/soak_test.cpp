// The soak: one romwriter_tty session of a few thousand commands against the
// simulated board (an AT28C256 EEPROM in the socket) - writes, reads,
// verifies, erases and copies through every medium and alignment mode with
// random windows, and bad answers in between. After every command the
// socket image, the buffer (through the commands that use it) and every
// output file must hold exactly what the model of the job says, and at the
// end the session's peak memory must be what it was halfway through.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "fault_fixture.h"
#include "soak_model.h"
#include "soak_session.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__ in an address sanitizer build. The macro set here shortens the
// soak and drops its memory limit, since the sanitizer holds freed blocks back for a while and so
// raises the peak by itself.
#define ROMW_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang tells through __has_feature. The test sits in its own nested #if because a preprocessor
// without __has_feature could not parse the call.
#define ROMW_SOAK_SANITIZED 1
#endif
#endif

namespace rw {
namespace {

using test::ByteMap;
using test::Mode;
using test::SinkUnits;

constexpr int32_t kPart = 0x8000;       // AT28C256
constexpr int32_t kMemSize = 0x100000;  // the buffer's default size
// One less than the 0x40000000 that total_value() gives for an empty total, so an open window
// still ends within the limit.
constexpr int32_t kFileLimit = 0x3FFFFFFF;

// romwriter_tty medium codes.
enum : int { kBin = 1, kSrec = 2, kMem = 3, kHex = 4, kHexSeg = 5, kHex32 = 6, kRom = 7 };

// The three Intel hex codes read one and the same SRC.HEX. Buffer and part have no file name, and
// read_answer() returns before asking for the buffer's.
const char* source_file(int code) {
  switch (code) {
    case kBin:
      return "SRC.BIN";
    case kSrec:
      return "SRC.S";
    default:
      return "SRC.HEX";
  }
}
// Unlike the sources, each hex variant writes a file of its own, so the expectation for one stays
// valid while another is rewritten.
const char* output_file(int code) {
  switch (code) {
    case kBin:
      return "OUT.BIN";
    case kSrec:
      return "OUT.S";
    case kHex:
      return "OUT.HEX";
    case kHexSeg:
      return "OUT.H86";
    default:
      return "OUT.H32";
  }
}
// Highest address a source accepts: 16 bits for plain Intel hex, 20 bits for the segmented form.
// It becomes maxad1b of the model, which cuts the window there.
int32_t read_limit(int code) {
  switch (code) {
    case kHex:
      return 0xFFFF;
    case kHexSeg:
      return 0xFFFFF;
    case kMem:
      return kMemSize - 1;
    case kRom:
      return kPart - 1;
    default:
      return kFileLimit;
  }
}
// There is no case for the part: write_part() and verify() pass kPart - 1 to the model themselves.
int32_t write_limit(int code) {
  switch (code) {
    case kHex:
      return 0xFFFF;
    case kHexSeg:
      return 0xFFFFF;
    case kMem:
      return kMemSize - 1;
    default:
      return kFileLimit;
  }
}

std::string hex(int32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(v));
  return buf;
}

// Holds the expected state beside the running program. A step builds its answers, sends them,
// judges the output, and only then changes the model, because a Source points at the live vectors
// and must still show what the program read.
class Soak {
 public:
  explicit Soak(unsigned seed)
      : rng_(seed),
        socket_(kPart, 0xFF),
        memory_(kMemSize, 0xFF),
        session_(ws_.dir.string(), {"-C"}, {}) {}

  // Runs n commands; false (after reporting) at the first mismatch.
  bool run(int n) {
    // run() is called twice on one session, so the start-up happens once. The first prompt must be
    // consumed here: command() reads up to the next prompt, and each later output would otherwise
    // lag one command behind.
    if (!started_) {
      const std::string first = session_.until_prompt();
      if (first.empty()) return fail("no first prompt");
      // The buffer starts with unknown contents: fill it first.
      expect_contains(session_.command("9\n0\n" + hex(kMemSize) + "\nFF\n"),
                      "Memory erase command \n");
      started_ = true;
    }
    for (int i = 0; i < n && !failed_; ++i) {
      // Tested before the increment, so step 0 writes the sources before any command needs them.
      // The count runs on across calls: a second run() starting at step 1500 keeps its sources
      // until step 1520.
      if (steps_ % 40 == 0) new_sources();
      ++steps_;
      step();
      check_files();
    }
    return !failed_;
  }
  // One more copy that runs to its end, then "Q": the exit status is the
  // last transfer's.
  int finish() {
    // Mode A, top 0, an empty total and offset 0 copy the whole source byte for byte, so LAST.BIN
    // must equal src_ without help from the model.
    const std::string out = session_.command("6\n1\nSRC.BIN\n1\nLAST.BIN\nA\n0\n\n0\n");
    expect_clean(out);
    if (ws_.read("LAST.BIN") != std::string(src_.begin(), src_.end())) fail("LAST.BIN differs");
    return session_.quit();
  }
  // VmHWM is a high-water mark that does not fall when memory is freed. It is read from the live
  // process, so call this before finish().
  long peak_kb() const { return session_.proc_kb("VmHWM"); }
  int steps() const { return steps_; }
  const std::map<std::string, int>& kinds() const { return kinds_; }

 private:
  // Gives 0 to n - 1; n must be positive. mt19937 with a plain remainder yields the same sequence
  // under every standard library, which the standard distributions do not promise.
  int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  const Mode& any_mode() {
    return test::soak_modes()[static_cast<std::size_t>(
        pick(static_cast<int>(test::soak_modes().size())))];
  }

  // All three files carry the same 0x600 bytes, so src_ models each of them. A window with a typed
  // total starts at 1FFh at most and spans at most 300h bytes, so it ends by 4FFh, inside the
  // data; only an empty total reaches the end.
  void new_sources() {
    src_.resize(0x600);
    for (auto& b : src_) b = static_cast<uint8_t>(rng_());
    const std::string bytes(src_.begin(), src_.end());
    ws_.write("SRC.BIN", bytes);
    ws_.write("SRC.S", test::srecord_of(bytes));
    ws_.write("SRC.HEX", test::intel_hex_of(bytes));
  }

  // The read medium's lines and its source.
  std::string read_answer(int code, test::Source& s) {
    // A good answer replaces a refused one, so from here on the refusal message is no longer
    // excused by expect_clean().
    bad_read_fmt_ = false;
    s.maxad1b = read_limit(code);
    if (code == kMem) {
      s.bytes = &memory_;
      return "3\n";
    }
    s.bytes = &src_;
    return std::to_string(code) + "\n" + source_file(code) + "\n";
  }
  std::string write_answer(int code) {
    bad_write_fmt_ = false;
    if (code == kMem) return "3\n";
    return std::to_string(code) + "\n" + output_file(code) + "\n";
  }
  // Window answers; total 0 stands for the empty answer (everything).
  std::string window(const Mode& m, int32_t top, int32_t total, int32_t ofst) {
    // The order is that of the program's questions: mode, top, total, offset. Mode A, top 10h,
    // everything, offset 20h becomes "A", "10", an empty line, "20".
    return std::string(m.text) + "\n" + hex(top) + "\n" + (total == 0 ? "" : hex(total)) + "\n" +
           hex(ofst) + "\n";
  }
  // One time in twenty the answer is empty; otherwise the total is 1 to 300h.
  int32_t any_total() { return pick(20) == 0 ? 0 : 1 + pick(0x300); }
  // The model needs a number for "everything". 0x40000000 exceeds each source's size and is a
  // multiple of 4, so the rounding to whole elements leaves it alone.
  static int32_t total_value(int32_t t) { return t == 0 ? 0x40000000 : t; }

  // The bounds are cumulative percentages: 20 write, 14 read, 14 verify, 26 copy, 5 erase check, 2
  // erase and 19 bad answers.
  void step() {
    const int r = pick(100);
    if (r < 20) return write_part();
    if (r < 34) return read_part();
    if (r < 48) return verify();
    if (r < 74) return copy();
    if (r < 79) return erase_check();
    if (r < 81) return erase_part();
    return bad_answer();
  }

  // Offsets go up to 7BFFh, so some windows overrun the part. In mode H0 300h source bytes spread
  // over 600h addresses, and from 7BFFh they would end at 81FEh, past 7FFFh. On that path socket_
  // stays as it was, and check_files() then proves that nothing was programmed.
  void write_part() {
    ++kinds_["write"];
    const int rd = 1 + pick(6);
    test::Source s{};
    const std::string medium = read_answer(rd, s);
    const Mode& m = any_mode();
    const int32_t top = pick(0x200), total = any_total(), ofst = pick(kPart - 0x400);
    const std::string out =
        session_.command("1\nAT28C256\n" + medium + window(m, top, total, ofst));
    // Data the part cannot hold stops the Write before anything is programmed.
    if (test::model_loses_data(s, m, top, total_value(total), ofst, kPart - 1)) {
      if (out.find("All address verify") != std::string::npos)
        fail("programmed all the same:\n" + out);
      return;
    }
    expect_contains(out, "All address verify \n");
    expect_clean(out);
    test::apply(socket_, test::model_transfer(s, m, top, total_value(total), ofst, kPart - 1));
  }

  // The top may be anywhere in the part. From 7FFFh a window of 300h holds a single byte, which
  // counts as the end of the data and not as a loss in mode A.
  void read_part() {
    ++kinds_["read"];
    const int wt = 1 + pick(6);
    const Mode& m = any_mode();
    const int32_t top = pick(kPart), total = any_total(), ofst = pick(0x800);
    const std::string out =
        session_.command("2\nAT28C256\n" + write_answer(wt) + window(m, top, total, ofst));
    expect_contains(out, "Read command \n");
    expect_clean(out);
    const test::Source s{&socket_, kPart - 1};
    sink_unless_lost(wt, s, m, top, total, ofst);
  }

  // Compares a source with the part or the buffer and changes neither, so no model is updated. The
  // expected verdict comes from counting the differences in the model first.
  void verify() {
    ++kinds_["verify"];
    const int rd = 1 + pick(6);
    const bool rom = pick(2) == 0;
    if (rd == kMem && !rom) return;  // the buffer against itself
    test::Source s{};
    const std::string medium = read_answer(rd, s);
    const Mode& m = any_mode();
    const int32_t top = pick(0x200), total = any_total();
    const int32_t ofst = rom ? pick(kPart - 0x400) : pick(0x10000);
    const std::string out = session_.command("5\n" + medium + (rom ? "1\nAT28C256\n" : "2\n") +
                                             window(m, top, total, ofst));
    const auto& image = rom ? socket_ : memory_;
    int differences = 0;
    for (const auto& [w, v] : test::model_transfer(s, m, top, total_value(total), ofst,
                                                   rom ? kPart - 1 : kMemSize - 1)) {
      // Holes are not compared. The index stays in range because the model has already dropped
      // addresses beyond the sink's limit.
      if (v && image[static_cast<std::size_t>(w)] != *v) ++differences;
    }
    const bool lost =
        test::model_loses_data(s, m, top, total_value(total), ofst, rom ? kPart - 1 : kMemSize - 1);
    // With data lost the image may still match wherever it was compared, so the one thing required
    // is that the program does not claim success.
    if (lost) {
      if (out.find("Verify ok") != std::string::npos) fail("Verify ok with data lost:\n" + out);
    } else if (differences == 0) {
      expect_contains(out, "Verify ok \n");
      expect_clean(out);
    } else {
      expect_contains(out, rom ? "Verify error(Rom)" : "Verify error(Memory)");
      if (out.find("Verify ok") != std::string::npos) fail("Verify ok after differences:\n" + out);
      // Two differences stop the run, unless they come in the last part
      // block, which the engine writes after the source has ended.
    }
  }

  void copy() {
    ++kinds_["copy"];
    const int rd = 1 + pick(6);
    int wt = 1 + pick(6);
    // A copy from the buffer into itself would change its source while reading, which the model
    // does not describe.
    if (rd == kMem && wt == kMem) wt = kBin;
    test::Source s{};
    const std::string medium = read_answer(rd, s);
    const Mode& m = any_mode();
    const int32_t top = pick(0x200), total = any_total();
    // Offsets into the buffer reach FEFFFh. A typed window grows to C00h bytes at most and fits,
    // but a whole file in mode 114030 grows to 1800h and runs past FFFFFh; the buffer then keeps
    // the part that fits.
    const int32_t ofst = wt == kMem ? pick(kMemSize - 0x1000) : pick(0x800);
    const std::string out =
        session_.command("6\n" + medium + write_answer(wt) + window(m, top, total, ofst));
    expect_contains(out, "Copy command \n");
    expect_clean(out);
    sink_unless_lost(wt, s, m, top, total, ofst);
  }

  void erase_check() {
    ++kinds_["erase check"];
    const int32_t top = pick(kPart), total = any_total();
    const std::string out =
        session_.command("3\nAT28C256\n" + hex(top) + "\n" + (total == 0 ? "" : hex(total)) + "\n");
    // An empty total means up to the end of the part, and a window running past the end is clipped
    // there. The program lists at most ten addresses, so 37 programmed bytes must give exactly ten
    // lines.
    int32_t end = top + (total == 0 ? kPart : total);
    if (end > kPart) end = kPart;
    int not_erased = 0;
    for (int32_t a = top; a < end; ++a) not_erased += socket_[static_cast<std::size_t>(a)] != 0xFF;
    if (not_erased == 0) {
      expect_contains(out, "Erase check ok \n");
    } else if (test::count_of(out, "Not erased  \n") != std::min(not_erased, 10)) {
      fail("erase check reports " + std::to_string(test::count_of(out, "Not erased  \n")) +
           ", expected " + std::to_string(std::min(not_erased, 10)) + ":\n" + out);
    }
  }

  void erase_part() {
    ++kinds_["erase"];
    const std::string out = session_.command("4\nAT28C256\n");
    expect_contains(out, "Erase rom command \n");
    socket_.assign(kPart, 0xFF);
  }

  // Each entry stops at the line that is refused, because the program then returns to the command
  // prompt and would take further lines as commands. The models stay untouched, so check_files()
  // also shows that a refused command changed no file.
  void bad_answer() {
    ++kinds_["bad answer"];
    struct Bad {
      const char* lines;
      const char* says;
    };
    static const Bad kBad[] = {
        {"X\n", "Command missing \n"},
        {"\n", "Command missing \n"},
        {"1\nNOSUCH\n", "Rom type input error \n"},
        {"6\n1\nSRC.BIN\n1\nOUT.BIN\nZ9\n", "Alignmnt input error \n"},
        {"6\n1\nSRC.BIN\n1\nOUT.BIN\nD7\n", "almnt error \n"},
        {"2\nAT28C256\n1\nOUT.BIN\nA\nXYZ\n", "Top of file input error \n"},
        {"2\nAT28C256\n2\nOUT.S\nB\n0\n-G\n", "Total address number input error \n"},
        {"6\n1\nSRC.BIN\n4\nOUT.HEX\nA\n0\n10\nQQ\n", "Write offset input error \n"},
        {"6\n0\n", "Read file format input error \n"},
        {"6\n1\nSRC.BIN\n12\n", "Write file format input error \n"},
        {"5\n1\nSRC.BIN\n7\n", "This verify type is not exist \n"},
        {"1\nAT28C256\n1\nNOFILE.BIN\nA\n0\n10\n0\n", "Read file open error \n"},
        {"7\nAT28C256\nZZ\n", "Address input error \n"},
        {"7\nAT28C256\n10\nGG\n", "Data input error \n"},
    };
    const Bad& b = kBad[pick(static_cast<int>(std::size(kBad)))];
    expect_contains(session_.command(b.lines), b.says);
    // Write and Verify bind the job's write medium again at their end: until
    // the next good answer each reports the refused code once more.
    if (std::string(b.says) == "Write file format input error \n") bad_write_fmt_ = true;
    if (std::string(b.says) == "Read file format input error \n") bad_read_fmt_ = true;
  }

  // A run that loses data fails: its write file keeps what it held (what
  // was written goes aside as NAME.partial). The buffer takes the data as
  // it comes.
  void sink_unless_lost(int wt, const test::Source& s, const Mode& m, int32_t top, int32_t total,
                        int32_t ofst) {
    const int32_t limit = write_limit(wt);
    // Returning here leaves the earlier expectation in place, so the next check demands the old
    // contents of the file.
    if (wt != kMem && test::model_loses_data(s, m, top, total_value(total), ofst, limit)) return;
    sink(wt, test::model_transfer(s, m, top, total_value(total), ofst, limit));
  }

  void sink(int code, const SinkUnits& units) {
    if (code == kMem) {
      test::apply(memory_, units);
      return;
    }
    // A file holds the latest transfer alone, so its expectation is replaced, whereas the buffer
    // accumulates. Binary files are compared byte for byte, text files by address, which leaves
    // the record layout free.
    if (code == kBin) {
      expected_[output_file(code)] = test::binary_of(units);
      return;
    }
    expected_map_[output_file(code)] = test::bytes_of(units);
    expected_.erase(output_file(code));
  }

  void check_files() {
    if (failed_) return;
    // Without an image file the socket counts as a blank part, all FFh.
    const std::string socket =
        ws_.exists("SOCKET.BIN") ? ws_.read("SOCKET.BIN") : std::string(kPart, '\xff');
    if (socket != std::string(socket_.begin(), socket_.end())) {
      // Finds the first differing address for the message. When one image is a prefix of the
      // other, this is the shorter length.
      std::size_t at = 0;
      while (at < socket.size() && at < socket_.size() &&
             static_cast<uint8_t>(socket[at]) == socket_[at])
        ++at;
      return (void)fail("socket image differs from the model at " + hex(static_cast<int32_t>(at)));
    }
    for (const auto& [name, bytes] : expected_) {
      if (ws_.read(name) != bytes) return (void)fail(name + " differs from the model");
    }
    for (const auto& [name, map] : expected_map_) {
      ByteMap got;
      const std::string text = ws_.read(name);
      const bool ok =
          name == "OUT.S" ? test::parse_srecord(text, got) : test::parse_intel_hex(text, got);
      if (!ok) return (void)fail(name + " is not a well-formed file");
      if (got != map) {
        std::string why = name + " holds other bytes than the model (" +
                          std::to_string(got.size()) + " bytes, model " +
                          std::to_string(map.size()) + ")";
        // Both maps are sorted by address, so walking them in step stops at the first difference.
        // Either side may have run out by then, hence the separate end tests.
        auto g = got.begin();
        auto m = map.begin();
        while (g != got.end() && m != map.end() && *g == *m) ++g, ++m;
        if (g != got.end()) why += "; file " + hex(g->first) + "=" + hex(g->second);
        if (m != map.end()) why += "; model " + hex(m->first) + "=" + hex(m->second);
        return (void)fail(why);
      }
    }
  }

  void expect_contains(const std::string& out, const std::string& what) {
    if (out.find(what) == std::string::npos) fail("expected \"" + what + "\" in:\n" + out);
  }
  // Takes a copy because the excused messages are cut out of it. That must come before the search,
  // since they contain "error" themselves.
  void expect_clean(std::string out) {
    // Removes one occurrence at most: a second copy of the message still fails the step, while its
    // absence is accepted.
    const auto drop = [&out](bool refused, const std::string& rebind) {
      if (refused && out.find(rebind) != std::string::npos)
        out.erase(out.find(rebind), rebind.size());
    };
    drop(bad_write_fmt_, "Write file format input error \n");
    drop(bad_read_fmt_, "Read file format input error \n");
    for (const char* bad : {"error", "Error", "stopped", "over"}) {
      if (out.find(bad) != std::string::npos)
        return (void)fail(std::string("unexpected \"") + bad + "\" in:\n" + out);
    }
  }
  // Reports the first failure only, as later ones may just follow from it. ADD_FAILURE does not
  // leave the function, so failed_ is what ends the loop in run(); the false result lets callers
  // return the call directly.
  bool fail(const std::string& why) {
    if (!failed_)
      ADD_FAILURE() << "step " << steps_ << ": " << why << "\nafter the answers:\n"
                    << session_.last_sent();
    failed_ = true;
    return false;
  }

  std::mt19937 rng_;
  test::Workspace ws_;
  std::vector<uint8_t> socket_;
  std::vector<uint8_t> memory_;
  std::vector<uint8_t> src_;
  std::map<std::string, std::string> expected_;  // binary outputs, byte for byte
  std::map<std::string, ByteMap> expected_map_;  // text outputs, by address
  std::map<std::string, int> kinds_;
  // Must stay declared after ws_: the child changes into that directory when it is constructed,
  // and is killed before the directory object is destroyed.
  test::TtySession session_;
  bool started_ = false;
  bool bad_write_fmt_ = false;  // the last write medium answer was refused
  bool bad_read_fmt_ = false;
  bool failed_ = false;
  int steps_ = 0;
};

#ifdef ROMW_SOAK_SANITIZED
constexpr int kSteps = 600;  // the sanitizer build runs a shorter soak
#else
constexpr int kSteps = 3000;
#endif

// The fixed seed makes a failing step repeatable.
TEST(Soak, ThousandsOfCommandsKeepEveryFileExactAndMemoryFlat) {
  Soak soak(20261220);
  ASSERT_TRUE(soak.run(kSteps / 2));
  // By now the buffers and caches have had half the commands to reach their full size, so growth
  // in the second half points to memory kept per command.
  const long half = soak.peak_kb();
  ASSERT_TRUE(soak.run(kSteps - kSteps / 2));
  const long full = soak.peak_kb();
  EXPECT_EQ(soak.finish(), 5) << "the last transfer ran to its end";
  // Guards the mix chosen in step(). Erase is the rarest at two percent: about 12 runs are
  // expected in 600 steps, just above this bound.
  for (const auto& [kind, n] : soak.kinds()) EXPECT_GT(n, 10) << kind;
  // proc_kb() gives -1 when the figure is not found, which would make the comparison below
  // meaningless.
  ASSERT_GT(half, 0);
  std::printf("soak: %d commands, peak resident %ld kB after half, %ld kB after all\n",
              soak.steps(), half, full);
#ifndef ROMW_SOAK_SANITIZED
  // Peak resident size after all the commands is that after the first half.
  EXPECT_LE(full - half, 512) << "peak memory grew from " << half << " kB to " << full << " kB";
#else
  (void)full;
#endif
}

}  // namespace
}  // namespace rw

// The dry run and the job log in-process: romwriter_tty's front end over the
// simulated board seen through a tracing port, so that a dry run can be
// shown to touch no port at all, and the job log read back as JSON Lines.
#include "batch_in_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/state/context.h"
#include "support/fixtures.h"
#include "support/outcome_cases.h"
#include "support/temp_dir.h"

namespace rw {
namespace {

using RunResult = test::BatchRun;

RunResult run(const std::vector<std::string>& args, bool spans = true) {
  return test::run_batch(args, {.spans = spans});
}

std::vector<std::string> lines_starting(const std::string& text, const std::string& start) {
  std::vector<std::string> found;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (l.starts_with(start)) found.push_back(l);
  }
  return found;
}

std::string without_device_time(std::string summary) {
  const std::size_t p = summary.find(", device time");
  return p == std::string::npos ? summary : summary.substr(0, p);
}

class BatchInProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("ROM");
    ::unsetenv("VC");
    ::unsetenv("ROMW_BOARD");
    ::unsetenv("ROMW_SIM");
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(ws_.path() / name); }
  std::string read(const std::string& name) const {
    std::ifstream f(ws_.path() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  test::TempDir ws_{{.enter = true, .examples = true}};
};

TEST_F(BatchInProcess, DryRunTouchesNoPortAndItsFiguresAreThoseOfTheWrite) {
  struct Case {
    std::vector<std::string> job;
    int status;
  };
  const std::vector<Case> cases = {
      {{"--device=27C256", "--write=pattern27256.hex"}, 0},
      {{"--device=27C256", "--write=pattern27256.hex", "--top=0x100", "--count=4k"}, 0},
      {{"--device=27C1024", "--write=pattern27256.hex", "--align=D1"}, 0},
      // A 16-bit part, every byte of the image: a word is one unit, left
      // unpulsed only when both its bytes are FFh.
      {{"--device=27C1024", "--write=words16.hex"}, 0},
      // Beyond the part's end: data dropped, the Write would fail.
      {{"--device=27C256", "--write=pattern27256.hex", "--offset=0x7f00"}, 1},
  };
  // Words with FFh in the low lane, in the high lane, in both, and in neither.
  const std::string words("\x12\xFF\xFF\xFF\xFF\x34\xFF\xFF\x56\x78\xFF\xFF\x00\xFF\xFF\x9A", 16);
  std::ofstream(ws_.path() / "words16.hex", std::ios::binary) << test::ihex_of(words + words);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.job));
    const std::string image = c.job.at(1).substr(std::string("--write=").size());
    std::filesystem::remove(ws_.path() / "SOCKET.BIN");
    std::vector<std::string> dry = {"--dry-run"};
    dry.insert(dry.end(), c.job.begin(), c.job.end());
    const RunResult d = run(dry);
    EXPECT_EQ(d.status, c.status) << d.out << d.err;
    EXPECT_EQ(d.port_accesses, 0u);
    EXPECT_FALSE(exists("SOCKET.BIN"));
    EXPECT_NE(d.out.find("Dry run of Write: " + image), std::string::npos) << d.out;
    const auto dry_summary = lines_starting(d.err, "Summary:");
    ASSERT_EQ(dry_summary.size(), 1u) << d.err;

    std::vector<std::string> real = {"--batch"};
    real.insert(real.end(), c.job.begin(), c.job.end());
    const RunResult w = run(real);
    EXPECT_EQ(w.status, c.status) << w.err;
    if (c.status != 0) {
      EXPECT_NE(d.out.find("Dropped: "), std::string::npos) << d.out;
      continue;  // the Write stops before programming
    }
    EXPECT_GT(w.port_accesses, 0u);
    const auto real_summary = lines_starting(w.err, "Summary:");
    ASSERT_EQ(real_summary.size(), 2u) << w.err;  // programming and verify passes
    // The programming pass names the FFh bytes it gave no pulse: the dry run's count.
    std::string programmed = without_device_time(real_summary[0]);
    const std::size_t skipped = programmed.find(", no pulse for ");
    std::string not_pulsed = "0 bytes";  // none: the summary says nothing
    if (skipped != std::string::npos) {
      not_pulsed = programmed.substr(skipped + 15);
      programmed.erase(skipped);
    }
    EXPECT_EQ(programmed, dry_summary[0]);
    const auto ff = lines_starting(d.out, "FFh bytes that need no programming: ");
    ASSERT_EQ(ff.size(), 1u) << d.out;
    EXPECT_EQ(not_pulsed.substr(0, not_pulsed.find(' ')), ff[0].substr(36, ff[0].find(',') - 36));
    // The bytes, the FFh bytes among them and the checksums printed.
    const auto sums = lines_starting(d.out, "Sum-16: ");
    ASSERT_EQ(sums.size(), 1u);
    const std::string sum16 = sums[0].substr(8, 4);
    EXPECT_NE(dry_summary[0].find("sum-16 " + sum16), std::string::npos) << dry_summary[0];
    EXPECT_EQ(lines_starting(d.out, "FFh bytes that need no programming: ").size(), 1u);
  }
}

// The dry run counts the FFh bytes that need no programming: on a byte-wide
// part every FFh byte, on a 16-bit part both bytes of a word that is FFFFh
// (a word with one FFh byte is programmed whole). It gives the same count
// and the same report on the bulk path as unit by unit, and the bulk path
// carries it where the alignment is one to one.
TEST_F(BatchInProcess, DryRunCountsTheFFhBytesAlikeOnTheBulkAndTheUnitPath) {
  std::string image(0x1000, '\0');
  for (std::size_t i = 0; i < image.size(); ++i) {
    image[i] = static_cast<char>(i % 5 == 0 || i % 7 < 2 ? 0xFF : (i * 13) & 0x7F);
  }
  test::put_file(ws_.path(), "FF.HEX", test::ihex_of(image));
  long bytes_ff = 0;
  long words_ff = 0;
  for (std::size_t i = 0; i < image.size(); ++i) bytes_ff += image[i] == '\xFF' ? 1 : 0;
  for (std::size_t i = 0; i + 1 < image.size(); i += 2)
    words_ff += image[i] == '\xFF' && image[i + 1] == '\xFF' ? 2 : 0;
  const struct {
    const char* device;
    long ff;
  } cases[] = {{"--device=27C256", bytes_ff}, {"--device=27C1024", words_ff}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device);
    const std::vector<std::string> args = {"--dry-run", c.device, "--write=FF.HEX"};
    const RunResult bulk = run(args, true);
    const RunResult unit = run(args, false);
    EXPECT_EQ(bulk.status, 0) << bulk.out << bulk.err;
    const auto ff = lines_starting(unit.out, "FFh bytes that need no programming: ");
    ASSERT_EQ(ff.size(), 1u) << unit.out;
    EXPECT_EQ(ff[0].substr(36, ff[0].find(',') - 36), std::to_string(c.ff)) << ff[0];
    EXPECT_EQ(bulk.out, unit.out);
    EXPECT_EQ(bulk.err, unit.err);
    EXPECT_EQ(unit.span_bytes, 0);
    EXPECT_GT(bulk.span_bytes, 0x800);
  }
}

// A small JSON reader: enough to take each line apart into its top-level
// members (strings, numbers, literals, and arrays or objects kept as text).
class Json {
 public:
  explicit Json(const std::string& text) : s_(text) {}
  bool object(std::map<std::string, std::string>& members) {
    ws();
    if (!eat('{')) return false;
    ws();
    if (eat('}')) return done();
    do {
      ws();
      std::string key;
      if (!string(key)) return false;
      ws();
      if (!eat(':')) return false;
      ws();
      const std::size_t start = i_;
      if (!value()) return false;
      std::string v = s_.substr(start, i_ - start);
      if (v.front() == '"') string_at(start, v);
      members[key] = v;
      ws();
    } while (eat(','));
    return eat('}') && done();
  }

 private:
  bool done() {
    ws();
    return i_ == s_.size();
  }
  void ws() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  bool eat(char c) {
    if (i_ < s_.size() && s_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  void string_at(std::size_t at, std::string& out) {
    const std::size_t keep = i_;
    i_ = at;
    string(out);
    i_ = keep;
  }
  bool string(std::string& out) {
    if (!eat('"')) return false;
    out.clear();
    while (i_ < s_.size() && s_[i_] != '"') {
      if (s_[i_] == '\\') {
        if (++i_ >= s_.size()) return false;
        if (s_[i_] == 'u') {
          if (i_ + 4 >= s_.size()) return false;
          out += static_cast<char>(std::stoi(s_.substr(i_ + 1, 4), nullptr, 16));
          i_ += 5;
          continue;
        }
        if (std::string("\"\\/bfnrt").find(s_[i_]) == std::string::npos) return false;
      } else if (static_cast<unsigned char>(s_[i_]) < 0x20) {
        return false;
      }
      out += s_[i_++];
    }
    return eat('"');
  }
  bool value() {
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    if (c == '"') {
      std::string ignored;
      return string(ignored);
    }
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++i_;
      ws();
      if (eat(close)) return true;
      do {
        ws();
        if (c == '{') {
          std::string key;
          if (!string(key)) return false;
          ws();
          if (!eat(':')) return false;
          ws();
        }
        if (!value()) return false;
        ws();
      } while (eat(','));
      return eat(close);
    }
    for (const char* lit : {"true", "false", "null"}) {
      if (s_.compare(i_, std::strlen(lit), lit) == 0) {
        i_ += std::strlen(lit);
        return true;
      }
    }
    const std::size_t start = i_;
    if (c == '-') ++i_;
    while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.'))
      ++i_;
    return i_ > start && std::isdigit(static_cast<unsigned char>(s_[i_ - 1]));
  }

  const std::string& s_;
  std::size_t i_ = 0;
};

TEST_F(BatchInProcess, JobLogHoldsOneJsonObjectPerOperation) {
  const std::string log = "--log=jobs.jsonl";
  // Appended to what the file holds already.
  std::ofstream(ws_.path() / "jobs.jsonl") << "{\"earlier\":true}\n";
  const RunResult write = run({"--batch", log, "--device=27C256", "--write=pattern27256.hex"});
  EXPECT_EQ(write.status, 0);
  std::string part = read("SOCKET.BIN");
  part[0x10] = static_cast<char>(part[0x10] ^ 0xFF);
  std::ofstream("OTHER.BIN", std::ios::binary) << part;
  const RunResult verify = run({"--batch", log, "--device=27C256", "--verify=OTHER.BIN"});
  EXPECT_EQ(verify.status, 1);
  const RunResult unknown = run({"--batch", log, "--device=27X", "--blank-check"});
  EXPECT_EQ(unknown.status, 2);
  // Without --batch the log is written all the same; the status is today's.
  std::filesystem::remove(ws_.path() / "SOCKET.BIN");  // a blank part
  const RunResult letters = run({log, "-R27C256", "-ME", "-X0", "-Y10", "-C", "-Q"});
  EXPECT_EQ(letters.status, 3);

  std::istringstream in(read("jobs.jsonl"));
  std::vector<std::map<std::string, std::string>> records;
  for (std::string line; std::getline(in, line);) {
    std::map<std::string, std::string> m;
    EXPECT_TRUE(Json(line).object(m)) << line;
    records.push_back(m);
  }
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0]["earlier"], "true");

  const auto& w = records[1];
  EXPECT_EQ(w.at("program"), "romwriter_tty");
  EXPECT_EQ(w.at("operation"), "Write");
  EXPECT_EQ(w.at("device"), "27C256");
  EXPECT_EQ(w.at("result"), "OK");
  EXPECT_EQ(w.at("bytes"), "32768");
  EXPECT_EQ(w.at("alignment"), "A");
  EXPECT_EQ(w.count("lane"), 0u);
  EXPECT_EQ(w.at("part"), "1");
  EXPECT_EQ(w.at("status"), "0");
  EXPECT_EQ(w.at("reason"), "null");
  // The file's own figures: the 92173 bytes of the example as on the disk.
  EXPECT_EQ(w.at("image"),
            "{\"name\":\"pattern27256.hex\",\"format\":\"ihex32\",\"bytes\":92173,\"crc32\":"
            "\"f800d861\",\"sum16\":\"125e\"}");
  // What was programmed is what the verify pass read back.
  EXPECT_NE(w.at("programmed").find("\"crc32\":\"" + w.at("crc32") + "\""), std::string::npos)
      << w.at("programmed");
  EXPECT_NE(w.at("part_read").find("\"crc32\":\"" + w.at("crc32") + "\""), std::string::npos);
  // A read file found to be Intel hex is read as Intel hex 32.
  EXPECT_NE(w.at("files").find("\"format\":\"ihex32\""), std::string::npos) << w.at("files");
  EXPECT_EQ(w.at("time").size(), 20u);
  EXPECT_NE(w.at("device_time_s"), "null");
  // The checksums are those of the summary on standard error.
  const auto summary = lines_starting(write.err, "Summary:");
  ASSERT_FALSE(summary.empty());
  EXPECT_NE(summary.back().find("CRC-32 " + w.at("crc32")), std::string::npos) << summary.back();
  EXPECT_NE(summary.back().find("sum-16 " + w.at("sum16")), std::string::npos);

  const auto& v = records[2];
  EXPECT_EQ(v.at("operation"), "Verify");
  EXPECT_EQ(v.at("result"), "FAILED");
  EXPECT_NE(v.at("reasons").find("1 verify difference, the first at address 10"), std::string::npos)
      << v.at("reasons");
  EXPECT_EQ(v.at("reason"), "1 verify difference, the first at address 10");
  EXPECT_EQ(v.at("status"), "1");
  EXPECT_EQ(v.count("programmed"), 0u);

  EXPECT_EQ(records[3].at("result"), "FAILED");
  EXPECT_EQ(records[3].at("operation"), "Blank check");
  EXPECT_EQ(records[3].at("status"), "2");
  EXPECT_EQ(records[4].at("result"), "OK");
  EXPECT_EQ(records[4].at("window"), "{\"top\":0,\"total\":16,\"offset\":0}");
}

TEST_F(BatchInProcess, ALogThatCannotTakeTheRecordsIsRefusedBeforeThePartIsPowered) {
  std::filesystem::create_directory(ws_.path() / "logs");
  std::ofstream(ws_.path() / "sealed.jsonl") << "{\"earlier\":true}\n";
  std::filesystem::permissions(ws_.path() / "sealed.jsonl", std::filesystem::perms::owner_read);
  ASSERT_EQ(::mkfifo((ws_.path() / "pipe").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((ws_.path() / "read_pipe").c_str(), 0644), 0);
  // A FIFO with a reader opens; it is refused all the same.
  const int reader = ::open((ws_.path() / "read_pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  struct Case {
    std::string log;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"/proc/version", "read-only"},         {"logs", "directory"},
      {"sealed.jsonl", "read-only"},          {"pipe", ""},
      {"read_pipe", "not a regular file"},    {"/dev/null", "not a regular file"},
      {"missing/jobs.jsonl", "No such file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    for (const bool batch : {true, false}) {
      std::vector<std::string> args = {"--log=" + c.log, "--device=27C256",
                                       "--write=pattern27256.hex"};
      if (batch) args.insert(args.begin(), "--batch");
      const RunResult r = run(args);
      EXPECT_EQ(r.status, batch ? 2 : 1) << r.err;
      EXPECT_EQ(r.port_accesses, 0u);
      EXPECT_FALSE(exists("SOCKET.BIN"));
      EXPECT_NE(r.err.find("job log " + c.log + ": "), std::string::npos) << r.err;
      EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
      EXPECT_EQ(r.err.find("Result:"), std::string::npos) << r.err;
    }
  }
  ::close(reader);
  EXPECT_EQ(read("sealed.jsonl"), "{\"earlier\":true}\n");
  // A log that opens: the part is programmed and the record written.
  const RunResult ok =
      run({"--batch", "--log=logs/jobs.jsonl", "--device=27C256", "--write=pattern27256.hex"});
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_NE(read("logs/jobs.jsonl").find("\"result\":\"OK\""), std::string::npos);
}

TEST(JobLogText, StringsAreEscaped) {
  // A file name with a quote, a backslash and a control character.
  std::map<std::string, std::string> m;
  const std::string line = "{\"name\":\"a\\\"b\\\\c\\u0001\"}";
  EXPECT_TRUE(Json(line).object(m));
  EXPECT_EQ(m["name"], std::string("a\"b\\c\x01"));
}

}  // namespace
}  // namespace rw

// The job log as another user or an odd file could turn it: a link planted
// at its name in a shared directory, a FIFO nobody reads, a device, a
// directory; and names (a file name of another encoding, a quote, a line
// end) that must not break a line of the log or forge a Result line. Every
// log line is parsed by a strict JSON parser from strictly decoded UTF-8.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fault_fixture.h"
#include "program_run.h"

namespace rw {
namespace {

namespace fs = std::filesystem;
using test::kTty;
using test::ProgramRun;
using test::slurp;
using test::Workspace;

bool contains(const std::string& text, const std::string& what) {
  return text.find(what) != std::string::npos;
}

// A Read of the (blank) simulated part into the file out, with the log.
std::vector<std::string> read_args(const std::string& log, const std::string& out) {
  return {"--batch",  "--log=" + log, "-R27C256", "-MR", "-U1",
          "-V" + out, "-LA",          "-X0",      "-Y",  "-Z0"};
}

// The program under a bound of its own: a run that would hang ends with
// killed (status -1) after a few seconds instead of holding the test.
ProgramRun bounded(const fs::path& dir, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"-s", "KILL", "8", kTty};
  all.insert(all.end(), args.begin(), args.end());
  return test::run_program("/usr/bin/timeout", dir, all, "", {});
}

// Runs python3's strict parse over every line of text: each must be UTF-8
// (no byte that forms no character) and one JSON object. Returns, one line
// each, the hex of the UTF-8 of the last file name of each record and of its
// device, or "ERROR ..." for the first line that fails.
std::string strict_parse(const std::string& text) {
  test::TempDir tmp({.enter = false});
  const fs::path in = tmp.path() / "lines";
  { std::ofstream(in, std::ios::binary) << text; }
  const std::string script =
      "import json,sys\n"
      "data=open(sys.argv[1],'rb').read()\n"
      "assert data.endswith(b'\\n'), 'no line end'\n"
      "for raw in data.split(b'\\n')[:-1]:\n"
      "  try:\n"
      "    r=json.loads(raw.decode('utf-8','strict'))\n"
      "  except Exception as e:\n"
      "    print('ERROR', e, raw); sys.exit(0)\n"
      "  assert isinstance(r, dict)\n"
      "  names=[f['name'] for f in r['files']]\n"
      "  print(names[-1].encode('utf-8').hex() if names else '-', r['device'].encode().hex())\n";
  const fs::path py = tmp.path() / "check.py";
  { std::ofstream(py) << script; }
  const std::string cmd = "python3 '" + py.string() + "' '" + in.string() + "' 2>&1";
  std::string out;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (p == nullptr) return "ERROR popen";
  char buf[4096];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

std::string hex_of(const std::string& bytes) {
  std::string s;
  for (const unsigned char c : bytes) {
    char h[3];
    std::snprintf(h, sizeof h, "%02x", c);
    s += h;
  }
  return s;
}

std::vector<std::string> result_lines(const std::string& err) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < err.size()) {
    const std::size_t end = err.find('\n', at);
    const std::string line = err.substr(at, end == std::string::npos ? end : end - at);
    if (line.starts_with("Result: ")) lines.push_back(line);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return lines;
}

// ---------------------------------------------------------------------------
// How the log is opened.

struct OpenCase {
  const char* what;
  const char* log;  // the --log argument
  // Makes what lies at the name (in the workspace; victim: a file outside).
  void (*setup)(const Workspace& ws, const fs::path& victim);
  const char* refusal;    // empty: the log is used
  const char* record_in;  // the file that gets the record (relative to the workspace; "-": stderr)
};

const passwd* other_user() { return ::getpwnam("nobody"); }

const OpenCase kOpenCases[] = {
    {"a new file is made and gets the record", "job.jsonl", nullptr, "", "job.jsonl"},
    {"standard error", "-", nullptr, "", "-"},
    {"a FIFO that nobody reads is refused before the operation, at once", "job.fifo",
     [](const Workspace& ws, const fs::path&) { ::mkfifo(ws.path("job.fifo").c_str(), 0644); },
     "romwriter_tty: job log job.fifo: not a regular file\n", ""},
    {"a device is refused", "/dev/null", nullptr,
     "romwriter_tty: job log /dev/null: not a regular file\n", ""},
    {"a directory is refused", "logs",
     [](const Workspace& ws, const fs::path&) { fs::create_directory(ws.path("logs")); },
     "romwriter_tty: job log logs: Is a directory\n", ""},
    {"another user's link in the shared directory is not followed", "job.jsonl",
     [](const Workspace& ws, const fs::path& victim) {
       fs::create_symlink(victim, ws.path("job.jsonl"));
       const passwd* u = other_user();
       ::lchown(ws.path("job.jsonl").c_str(), u->pw_uid, u->pw_gid);
     },
     "romwriter_tty: job log job.jsonl: a link in a shared directory that another user owns; "
     "not followed\n",
     ""},
    {"the user's own link in the shared directory is followed", "job.jsonl",
     [](const Workspace& ws, const fs::path& victim) {
       fs::create_symlink(victim, ws.path("job.jsonl"));
     },
     "", "VICTIM"},
};

TEST(JobLogE2e, TheLogIsOpenedByTheRulesOfTheWriteFiles) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: another user must own the planted link";
  if (other_user() == nullptr) GTEST_SKIP() << "no user nobody";
  for (const OpenCase& c : kOpenCases) {
    SCOPED_TRACE(c.what);
    test::TempDir victim_dir({.enter = false});
    const fs::path victim = victim_dir.path() / "precious";
    const std::string precious = "root's own file\n";
    { std::ofstream(victim, std::ios::binary) << precious; }
    Workspace ws;  // a shared directory, as /tmp
    fs::permissions(ws.dir, fs::perms::all | fs::perms::sticky_bit);
    if (c.setup != nullptr) c.setup(ws, victim);

    const ProgramRun r = bounded(ws.dir, read_args(c.log, "OUT.BIN"));
    ASSERT_NE(r.status, -1) << "the program hung on its log";
    const std::string record_in = c.record_in;
    if (*c.refusal != '\0') {
      EXPECT_EQ(r.status, 2) << r.err;  // batch: a usage error
      EXPECT_TRUE(contains(r.err, c.refusal)) << r.err;
      EXPECT_FALSE(ws.exists("OUT.BIN")) << "the operation ran";
      EXPECT_FALSE(contains(r.err, "Result: ")) << r.err;
      EXPECT_EQ(slurp(victim), precious);
      continue;
    }
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(ws.exists("OUT.BIN"));
    std::string log;
    if (record_in == "-") {
      log = r.err.substr(r.err.find("{\"time\":"));
      log = log.substr(0, log.find('\n') + 1);
    } else if (record_in == "VICTIM") {
      log = slurp(victim);
      ASSERT_TRUE(log.starts_with(precious)) << log;
      log = log.substr(precious.size());
    } else {
      log = ws.read(record_in);
    }
    EXPECT_EQ(strict_parse(log), hex_of("OUT.BIN") + " " + hex_of("27C256") + "\n") << log;
  }
}

// ---------------------------------------------------------------------------
// Names in the log and in the Result line.

struct NameCase {
  const char* what;
  std::string name;     // the write file of the Read
  std::string decoded;  // the name as the log gives it back, decoded
  std::string shown;    // the name in the Result line
};

TEST(JobLogE2e, EveryLogLineIsStrictUtf8JsonAndANameCannotSplitTheResultLine) {
  const std::vector<NameCase> cases = {
      {"a quote and a backslash", "A\"B\\C.BIN", "A\"B\\C.BIN", "A\"B\\C.BIN"},
      {"UTF-8 passes as it is", "\xc3\xa9t\xc3\xa9.BIN", "\xc3\xa9t\xc3\xa9.BIN",
       "\xc3\xa9t\xc3\xa9.BIN"},
      {"invalid UTF-8: each byte as the character of its number", "BAD\xff\xfe.BIN",
       "BAD\xc3\xbf\xc3\xbe.BIN", ""},
      {"a Shift-JIS name is no UTF-8", "\x83\x5c\x83\x74\x83\x67.BIN",
       "\xc2\x83\x5c\xc2\x83\x74\xc2\x83\x67.BIN", ""},
      {"a cut UTF-8 sequence at the end", "END\xe3\x81", "END\xc3\xa3\xc2\x81", ""},
      {"an overlong slash", "OV\xc0\xaf.BIN", "OV\xc3\x80\xc2\xaf.BIN", ""},
      {"a line end with a forged Result after it",
       "X.BIN\nResult: Write, file IN.BIN (binary), device 27C256: OK",
       "X.BIN\nResult: Write, file IN.BIN (binary), device 27C256: OK",
       "X.BIN\\nResult: Write, file IN.BIN (binary), device 27C256: OK"},
      {"a tab, an escape, a DEL", "T\tE\x1b[2JD\x7f.BIN", "T\tE\x1b[2JD\x7f.BIN",
       "T\\tE\\x1b[2JD\\x7f.BIN"},
  };
  Workspace ws;
  std::string expected;
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramRun r = test::run_program(kTty, ws.dir, read_args("job.jsonl", c.name), "", {});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(ws.dir / c.name));
    const std::vector<std::string> results = result_lines(r.err);
    ASSERT_EQ(results.size(), 1u) << r.err;
    if (!c.shown.empty()) {
      EXPECT_EQ(results[0], "Result: Read, file " + c.shown +
                                " (bin), device 27C256, window 0-7fff (32768 bytes): OK");
    }
    for (const unsigned char b : results[0]) EXPECT_FALSE(b < 0x20 || b == 0x7f) << results[0];
    expected += hex_of(c.decoded) + " " + hex_of("27C256") + "\n";
  }
  EXPECT_EQ(strict_parse(ws.read("job.jsonl")), expected) << ws.read("job.jsonl");
}

// A device of the catalogue named in Shift-JIS (the catalogue's encoding):
// the log gives the name in UTF-8, as --list-devices --json does.
TEST(JobLogE2e, ADeviceNamedInShiftJisIsLoggedInUtf8) {
  Workspace ws;
  const std::string sjis_name =
      "\x83\x5c\x83\x74\x83\x67"
      "256";  // the katakana "soft", 256
  const std::string utf8_name =
      "\xe3\x82\xbd\xe3\x83\x95\xe3\x83\x88"
      "256";
  std::string cfg = ws.read("ROM.CFG");
  const std::string record = "\r\n27C256              07";
  // The record of the part, after the line of the current device.
  const std::size_t at = cfg.find(record, cfg.find(record, cfg.find("defs:")) + 1);
  ASSERT_NE(at, std::string::npos);
  std::string renamed = sjis_name;
  renamed.resize(20, ' ');
  cfg.replace(at + 2, 20, renamed);
  ws.write("ROM.CFG", cfg);
  std::vector<std::string> args = read_args("job.jsonl", "OUT.BIN");
  args[2] = "-R" + sjis_name;
  const ProgramRun r = test::run_program(kTty, ws.dir, args, "", {});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(strict_parse(ws.read("job.jsonl")), hex_of("OUT.BIN") + " " + hex_of(utf8_name) + "\n")
      << ws.read("job.jsonl");
  const ProgramRun list =
      test::run_program(kTty, ws.dir, {"--list-devices=*256", "--json"}, "", {});
  // JSON in ASCII alone: the console's conversion leaves it as it is.
  EXPECT_TRUE(contains(list.out, "{\"name\":\"\\u30bd\\u30d5\\u30c8256\"")) << list.out;
}

}  // namespace
}  // namespace rw

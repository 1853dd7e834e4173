// romwriter puts the diagnosis of a failed compare into its message window,
// after the operation's own lines and before its result line; with the
// extra read (ROMW_DIAGNOSE=1) the window's other lines and the job log
// record stay those of the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/job/log/job_log.h"
#include "core/job/log/job_recorder.h"
#include "program_fixture.h"

namespace rw {
namespace {

using test::ScreenWorkspace;

// The window's lines joined by blanks (a long line wraps between words).
std::string window_text(const ScreenUi& ui) {
  std::string out;
  for (int k = 0; k < MessageLog::line_count; ++k) {
    std::string l(ui.log.line(k));
    l = l.substr(0, l.find_last_not_of(' ') + 1);
    if (!l.empty()) out += l + " ";
  }
  return out;
}

// Bytes that differ from their neighbours, about half with D3 set.
std::string pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t a = 0; a < n; ++a) s[a] = static_cast<char>((a & 0xFF) ^ ((a >> 8) * 0x1D + 3));
  return s;
}

struct Shown {
  std::string window;
  std::string record;
};

// A Verify of img.bin against a 27C256 whose D3 reads 0.
Shown verify_with_d3_at_0(bool diagnose_read) {
  ScreenWorkspace ws;
  const std::string img = pattern(0x8000);
  std::string part = img;
  for (char& c : part) c = static_cast<char>(c & ~0x08);
  ws.write("img.bin", img);
  ws.write("SOCKET.BIN", part);
  const std::string log = (ws.dir / "job.jsonl").string();
  Shown shown;
  {
    JobLogFile log_file;
    std::string error;
    EXPECT_TRUE(job_log_open(log, log_file, error)) << error;
    JobRecorder recorder({.result_line = true, .log = &log_file});
    test::run_screen(
        {"-R27C256", "-MV", "-I0", "-S0", "-Timg.bin", "-LA", "-X0", "-Y", "-Z0"}, "{enter}{enter}",
        [&](Context& cx) {
          cx.observer = &recorder;
          cx.media.diagnose_read = diagnose_read;
        },
        [&](Context&, ScreenUi& ui) { shown.window = window_text(ui); });
  }
  shown.record = ws.read("job.jsonl");
  return shown;
}

// The window without its diagnosis: the lines before it and from the
// result line on.
std::string without_diagnosis(const std::string& window) {
  const std::size_t at = window.find("Diagnosis: ");
  if (at == std::string::npos) return window;
  return window.substr(0, at) + window.substr(window.find("Result: ", at));
}

// A job log record without the clock, the run's id and the device time.
std::string without_clock(std::string record) {
  for (const char* key :
       {"\"time\":", "\"run\":", "\"start\":", "\"end\":", "\"device_time_s\":"}) {
    const std::size_t at = record.find(key);
    if (at != std::string::npos) record.erase(at, record.find(',', at) + 1 - at);
  }
  return record;
}

TEST(DiagnosisScreen, TheWindowCarriesItBeforeTheResultAndTheExtraReadChangesNoReport) {
  const Shown plain = verify_with_d3_at_0(false);
  const Shown diagnosed = verify_with_d3_at_0(true);
  for (const Shown* s : {&plain, &diagnosed}) {
    const std::size_t at = s->window.find("Diagnosis: data line D3 reads 0 at all ");
    ASSERT_NE(at, std::string::npos) << s->window;
    EXPECT_LT(s->window.find("Verify error(Rom)"), at) << s->window;
    EXPECT_LT(at, s->window.find("Result: ")) << s->window;
  }
  // The extra read saw more of the part than the run, which stopped.
  EXPECT_NE(plain.window, diagnosed.window);
  EXPECT_EQ(without_diagnosis(diagnosed.window), without_diagnosis(plain.window));
  ASSERT_FALSE(plain.record.empty());
  EXPECT_EQ(without_clock(diagnosed.record), without_clock(plain.record));
}

}  // namespace
}  // namespace rw

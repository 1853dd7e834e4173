// The job log record and the Result line of one part: the run's names, the
// times with milliseconds, the alignment by its letter and the lane.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/job/alignment.h"
#include "core/job/log/job_log.h"
#include "core/job/log/job_record.h"
#include "core/job/log/run_stamp.h"

namespace rw {
namespace {

TEST(AlignmentName, EachCodeByItsLetterAndLanes) {
  struct Case {
    const char* digits;
    const char* mode;
    int lanes;
  };
  const std::vector<Case> cases = {
      {"111000", "A", 0},  {"222000", "B", 0},  {"222001", "C", 0},  {"121000", "D0", 2},
      {"121100", "D1", 2}, {"242200", "E1", 2}, {"242001", "F0", 2}, {"141000", "G0", 4},
      {"141300", "G3", 4}, {"112010", "H1", 2}, {"141400", "", 0},   {"221000", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    const AlignmentName n = alignment_name(c.digits);
    EXPECT_EQ(n.mode, c.mode);
    EXPECT_EQ(n.lanes, c.lanes);
  }
}

TEST(RunStamp, TimesCarryMilliseconds) {
  EXPECT_EQ(iso_time_ms(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(iso_time_ms(1797860465123), "2026-12-21T13:41:05.123Z");
  EXPECT_EQ(iso_time_ms(1797860465999), "2026-12-21T13:41:05.999Z");
  EXPECT_EQ(iso_time_ms(1797860466001), "2026-12-21T13:41:06.001Z");
  const RunStamp a = run_stamp(1797860465123);
  EXPECT_FALSE(a.run.empty());
  EXPECT_FALSE(a.version.empty());
  EXPECT_NE(run_stamp(1797860465124).run, a.run);
}

JobRecord lane_record() {
  JobRecord r;
  r.run = "r1";
  r.version = "1.0.0";
  r.host = "line-3";
  r.part = 2;
  r.start = "2026-12-21T13:41:05.123Z";
  r.end = "2026-12-21T14:21:07.456Z";
  r.operation = "Write";
  r.exec_mode = "W";
  r.device = "27C256";
  r.uses_device = true;
  r.files = {{"read", "FW.HEX", "ihex"}};
  r.alignment = "141200";
  r.alignment_mode = "G2";
  r.lanes = 4;
  r.ok = true;
  return r;
}

TEST(JobRecordText, TheLaneIsNamedInTheResultLineAndTheRecord) {
  JobRecord r = lane_record();
  EXPECT_EQ(result_line(r), "Result: Write, file FW.HEX (ihex), device 27C256, lane G2 of 4: OK");
  const std::string line = job_log_line(r);
  for (const char* member :
       {"\"run\":\"r1\"", "\"version\":\"1.0.0\"", "\"host\":\"line-3\"", "\"part\":2",
        "\"start\":\"2026-12-21T13:41:05.123Z\"", "\"end\":\"2026-12-21T14:21:07.456Z\"",
        "\"alignment\":\"G2\"", "\"lane\":2,\"lanes\":4",
        "\"image\":{\"name\":\"FW.HEX\",\"format\":\"ihex\"}", "\"reason\":null", "\"status\":0"}) {
    EXPECT_NE(line.find(member), std::string::npos) << member << " in " << line;
  }
  // A code no letter names: its digits, and no lane.
  r.alignment = "141400";
  r.alignment_mode.clear();
  r.lanes = 0;
  EXPECT_EQ(result_line(r), "Result: Write, file FW.HEX (ihex), device 27C256: OK");
  const std::string digits = job_log_line(r);
  EXPECT_NE(digits.find("\"alignment\":\"141400\""), std::string::npos) << digits;
  EXPECT_EQ(digits.find("\"lane\""), std::string::npos) << digits;
}

// Every string of a record is JSON in ASCII, so it is valid UTF-8 whatever
// the bytes: a UTF-8 character as its \u escape, a byte that starts none as
// the character of its number.
TEST(JobRecordText, StringsStayUtf8) {
  struct Case {
    std::string text;
    std::string json;
  };
  const std::vector<Case> cases = {
      {"FW.HEX", "\"FW.HEX\""},
      {"a\"b\\c\x01", "\"a\\\"b\\\\c\\u0001\""},
      {"\xC3\xA9", "\"\\u00e9\""},                               // e acute
      {"\xE3\x83\xAD\xE3\x83\xA0", "\"\\u30ed\\u30e0\""},        // Japanese
      {"\xF0\x9F\x98\x80", "\"\\ud83d\\ude00\""},                // beyond the BMP: a pair
      {"\x83\x8D.HEX", "\"\\u0083\\u008d.HEX\""},                // Shift JIS
      {"\xC0\xAF", "\"\\u00c0\\u00af\""},                        // overlong
      {"\xED\xA0\x80", "\"\\u00ed\\u00a0\\u0080\""},             // a surrogate
      {"\xF4\x90\x80\x80", "\"\\u00f4\\u0090\\u0080\\u0080\""},  // beyond U+10FFFF
      {"x\xE3\x83", "\"x\\u00e3\\u0083\""},                      // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(json_string(c.text), c.json);
  }
}

}  // namespace
}  // namespace rw

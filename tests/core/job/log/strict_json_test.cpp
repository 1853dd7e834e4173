// The strict reader every job log of the tests is held to: each way a line
// can fail a strict consumer is refused, and what the log writes is taken.
#include "support/strict_json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/job/log/job_log.h"

namespace rw {
namespace {

TEST(StrictJson, TakesValidObjectsAndRefusesWhatAStrictConsumerWould) {
  // Space around the object, signs, fractions, exponents, empty containers, an escaped surrogate
  // pair and raw UTF-8 of two, three and four bytes all have to pass with an empty problem text.
  const std::vector<std::string> good = {
      "{}",
      " {\"a\":1} ",
      "{\"a\":-0.5e+3,\"b\":[true,false,null,{},[]],\"c\":{\"d\":0}}",
      "{\"s\":\"\\u00e9\\ud83d\\ude00 \\n\\\" \\\\ \\/ \\t\"}",
      "{\"s\":\"\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xef\xbf\xbd\"}",
  };
  for (const std::string& line : good)
    EXPECT_EQ(test::StrictJson::object_problem(line), "") << line;
  struct Bad {
    std::string line;
    const char* problem;
  };
  // The problem names the place where the reader stopped, which is not always the kind of mistake:
  // 01 is read as the number 0, and the 1 after it is then "no comma or brace". A second byte out
  // of range after E0, ED or F4 shares the one message "overlong".
  const std::vector<Bad> bad = {
      {"[1]", "not an object"},
      {"{\"a\":1}{", "text after the value"},
      {"{\"a\":1,}", "a key that is no string"},
      {"{\"a\" 1}", "no colon"},
      {"{\"a\":1 \"b\":2}", "no comma or brace"},
      {"{\"a\":[1 2]}", "no comma or bracket"},
      {"{\"a\":1,\"a\":2}", "key \"a\" twice"},
      {"{\"a\":01}", "no comma or brace"},
      {"{\"a\":+1}", "no value"},
      {"{\"a\":NaN}", "no value"},
      {"{\"a\":1.}", "no digit after the point"},
      {"{\"a\":1e}", "no digit in the exponent"},
      {"{\"a\":tru}", "unknown word"},
      {"{\"a\":\"x}", "a string without its end"},
      {"{\"a\":\"\t\"}", "a raw control character"},
      {"{\"a\":\"\\x\"}", "an unknown escape"},
      {"{\"a\":\"\\u12g4\"}", "four hex digits"},
      {"{\"a\":\"\\ud800\"}", "a high surrogate alone"},
      {"{\"a\":\"\\ud800\\u0041\"}", "a high surrogate alone"},
      {"{\"a\":\"\\udc00\"}", "a low surrogate alone"},
      {"{\"a\":\"\x80\"}", "starts no UTF-8 character"},
      {"{\"a\":\"\xc0\xaf\"}", "starts no UTF-8 character"},  // overlong "/"
      {"{\"a\":\"\xc3\"}", "cut short"},
      {"{\"a\":\"\xe0\x80\xaf\"}", "overlong"},
      {"{\"a\":\"\xed\xa0\x80\"}", "overlong"},      // an encoded surrogate
      {"{\"a\":\"\xf4\x90\x80\x80\"}", "overlong"},  // past U+10FFFF
      {"{\"a\":\"\xff\"}", "starts no UTF-8 character"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.line);
    // Only a part of the message is compared. A line wrongly accepted fails here too, since an
    // empty problem text contains none of the expected ones.
    EXPECT_NE(test::StrictJson::object_problem(b.line).find(b.problem), std::string::npos)
        << test::StrictJson::object_problem(b.line);
  }
}

// What the log makes of any bytes of a name passes.
TEST(StrictJson, TheLogsStringsOfAnyBytesPass) {
  const std::vector<std::string> names = {
      "plain.hex",        "caf\xc3\xa9.hex",  "\xff\xfe.bin", "a\x01\x1f\x7f.bin",
      "\xed\xa0\x80.bin", "\xf0\x9f\x98\x80", "q\"b\\s",
  };
  for (const std::string& n : names) {
    // The three writers supply their own quotes, so none are added here. The keys have to differ,
    // because the reader refuses an object that has a key twice, and that would hide what the
    // strings do.
    const std::string line = "{\"name\":" + json_string(n) + ",\"device\":" + json_sjis_string(n) +
                             ",\"message\":" + json_message_string(n) + "}";
    EXPECT_EQ(test::StrictJson::object_problem(line), "") << line;
  }
}

}  // namespace
}  // namespace rw

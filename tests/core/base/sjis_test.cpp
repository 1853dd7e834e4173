#include "core/base/text/sjis.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

TEST(Sjis, ConvertsKanjiKanaAndAsciiToShiftJisBytes) {
  EXPECT_EQ(sjis("表示"), "\x95\x5c\x8e\xa6");
  EXPECT_EQ(sjis("未　"), "\x96\xa2\x81\x40");
  EXPECT_EQ(sjis("ｱ"), "\xb1");  // half-width katakana is one byte
  EXPECT_EQ(sjis("\\~AB"), "\\~AB");
}

TEST(Sjis, RoundTripsThroughUtf8) {
  const std::string text = "メッセージ画面 ｱｲ 5V";
  EXPECT_EQ(sjis_to_utf8(sjis(text)), text);
}

// One "?" per character, whatever the length of its UTF-8 form; a byte
// that starts no character is one "?" of its own.
TEST(Sjis, ACharacterWithoutAShiftJisFormIsOneQuestionMark) {
  EXPECT_EQ(sjis("\u00e9A"), "?A");      // 2 UTF-8 bytes
  EXPECT_EQ(sjis("\u20acB"), "?B");      // 3 bytes (no euro sign in the code page)
  EXPECT_EQ(sjis("\U0001F600C"), "?C");  // 4 bytes
  EXPECT_EQ(sjis("\x80\x80"
                 "D"),
            "??D");                    // stray continuation bytes
  EXPECT_EQ(sjis("E\xE3\x81"), "E?");  // a character cut off at the end
  EXPECT_EQ(sjis("\xE3\x81"
                 "F"),
            "?F");  // ... or before a plain byte
}

TEST(Sjis, ReplacesBytesThatFormNoCharacter) { EXPECT_EQ(sjis_to_utf8("A\x81"), "A\xEF\xBF\xBD"); }

}  // namespace
}  // namespace rw

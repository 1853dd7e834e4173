/*
 * Checks the conversion between UTF-8 text and Shift-JIS bytes in both directions, including input
 * that ends inside a character.
 */
#include "core/job/sjis.h"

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

TEST(Sjis, ReplacesBytesThatFormNoCharacter) {
  // 81h opens a two-byte character, so alone it becomes U+FFFD, EF BF BD in UTF-8.
  EXPECT_EQ(sjis_to_utf8("A\x81"), "A\xEF\xBF\xBD");
}

}  // namespace
}  // namespace rw

// The text table: every English text takes the cells of its Japanese one,
// with its keys, numbers and line ends in the same places; the language
// setting of the program entry.
#include "core/base/text/labels.h"

#include <gtest/gtest.h>

#include <string>

#include "core/base/text/language.h"
#include "core/base/text/sjis.h"
#include "support/label_pieces.h"

namespace rw {
namespace {

// The places of "{key}" and "%Nd" in a Shift-JIS text, in cells, each with
// its text.
std::vector<std::pair<std::size_t, std::string>> marks(const std::string& cells) {
  std::vector<std::pair<std::size_t, std::string>> out;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const auto b = static_cast<unsigned char>(cells[i]);
    if ((b >= 0x81 && b <= 0x9F) || b >= 0xE0) {
      ++i;  // a double-byte character: its trail byte may look like "{"
      continue;
    }
    if (cells[i] == '{') {
      const std::size_t close = cells.find('}', i);
      out.emplace_back(i, cells.substr(i, close - i + 1));
    } else if (cells[i] == '%' || cells[i] == '\n') {
      out.emplace_back(i, cells.substr(i, cells[i] == '%' ? 3 : 1));
    }
  }
  return out;
}

TEST(LabelTable, EveryEnglishTextTakesTheCellsOfItsJapaneseOne) {
  for (const LabelRow& row : kLabels) {
    const std::string ja = label_text(Lang::ja, row.id);
    const std::string en = label_text(Lang::en, row.id);
    const std::string what(row.text[0]);
    // One Shift-JIS byte is one cell: the same count of bytes is the same
    // width. A line-mode text (ending in a line end) keeps no columns.
    const bool line_mode = ja.ends_with('\n');
    if (!line_mode) {
      EXPECT_EQ(en.size(), ja.size()) << what << " / " << row.text[1];
    }
    EXPECT_FALSE(test::has_japanese(row.text[1])) << row.text[1];
    // Only texts with Japanese words belong here; and none lost a character
    // on its way to Shift-JIS.
    EXPECT_TRUE(test::has_japanese(row.text[0])) << what;
    EXPECT_EQ(sjis_to_utf8(ja), row.text[0]);
    // Keys, numbers and line ends in the same places; in line mode in the
    // same order.
    auto en_marks = marks(en);
    auto ja_marks = marks(ja);
    if (line_mode) {
      for (auto& m : en_marks) m.first = 0;
      for (auto& m : ja_marks) m.first = 0;
    }
    EXPECT_EQ(en_marks, ja_marks) << what;
  }
}

// The blanks before a line end: what a line-mode text leaves after its words.
std::size_t blanks_before_line_end(const std::string& text) {
  const std::size_t words_end = text.find_last_not_of(" \n");
  return text.size() - 1 - (words_end == std::string::npos ? 0 : words_end + 1);
}

// A line-mode text ends in English as it does in Japanese: "\nライト媒体 \n"
// is "\nWrite media \n", neither "Write media\n" nor padded with blanks.
TEST(LabelTable, ALineModeTextEndsAsItsJapaneseOneDoes) {
  int line_mode = 0;
  for (const LabelRow& row : kLabels) {
    const std::string ja(row.text[0]);
    if (!ja.ends_with('\n')) continue;
    ++line_mode;
    const std::string en(row.text[1]);
    EXPECT_TRUE(en.ends_with('\n')) << en;
    EXPECT_EQ(blanks_before_line_end(en), blanks_before_line_end(ja)) << ja << " / " << en;
  }
  EXPECT_GE(line_mode, 3);
  EXPECT_EQ(label_utf8(Lang::en, Label::tty_write_medium), "\nWrite media \n");
  EXPECT_EQ(label_utf8(Lang::en, Label::tty_verify_medium), "\nVerify media \n");
}

// A line-input title stands on the frame line, where a blank is drawn as
// the rule: the English words are joined so that the title reads whole.
TEST(LabelTable, TitlesOnAFrameLineHaveNoBlankBetweenTheirWords) {
  for (const Label id : {Label::name_input_title, Label::write_file_title}) {
    std::string en(label_utf8(Lang::en, id));
    en = en.substr(en.find_first_not_of(' '));
    en = en.substr(0, en.find_last_not_of(' ') + 1);
    EXPECT_EQ(en.find(' '), std::string::npos) << en;
  }
}

TEST(LabelTable, TheTimeLineFillsItsNumbersInBothLanguages) {
  // The pieces between the numbers: a "%Nd" in one language and not in the
  // other would shift every value after it.
  EXPECT_EQ(test::label_pieces(Label::time_line).size(), 4u);
  EXPECT_EQ(label_utf8(Lang::en, Label::time_line), "time  %3d min %2d sec %2d (1/100) ");
}

TEST(LanguageSetting, TheOptionWinsOverTheEnvironmentAndJapaneseIsTheDefault) {
  struct Case {
    std::optional<Lang> option;
    const char* env;
    Lang lang;
  };
  const Case cases[] = {
      {std::nullopt, nullptr, Lang::ja}, {std::nullopt, "en", Lang::en},
      {std::nullopt, "fr", Lang::ja},    {std::nullopt, "", Lang::ja},
      {std::nullopt, "EN", Lang::ja},    {Lang::ja, "en", Lang::ja},
      {Lang::en, nullptr, Lang::en},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lang_setting(c.option, c.env), c.lang) << (c.env ? c.env : "(unset)");
  }
  EXPECT_EQ(lang_by_name("en"), Lang::en);
  EXPECT_EQ(lang_by_name("ja"), Lang::ja);
  EXPECT_EQ(lang_by_name("english"), std::nullopt);
}

}  // namespace
}  // namespace rw

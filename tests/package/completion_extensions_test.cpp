// The shell completion offers image files by the extensions that tell a
// write file's format; the two scripts list them by hand, so they are
// checked against the media's rows.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "core/transfer/media/media_table.h"

namespace rw {
namespace {

std::string source_file(const std::string& name) {
  std::ifstream f(std::string(ROMW_SOURCE_DIR) + "/" + name);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The words of "(a|b|c)" after marker in text.
std::set<std::string> listed_after(const std::string& text, const std::string& marker) {
  std::set<std::string> words;
  const std::size_t at = text.find(marker);
  if (at == std::string::npos) return words;
  const std::size_t open = text.find('(', at + marker.size());
  const std::size_t close = text.find(')', open);
  std::string word;
  for (std::size_t i = open + 1; i <= close; ++i) {
    if (text[i] == '|' || text[i] == ')') {
      words.insert(word);
      word.clear();
    } else {
      word += text[i];
    }
  }
  return words;
}

TEST(Completion, ImageFilesAreOfferedByTheExtensionsOfTheMedia) {
  std::set<std::string> extensions;
  for (const MediumInfo* row : media_rows()) {
    for (const FileExtension& x : row->extensions) {
      const std::string_view e = x.name;
      std::string lower;
      for (char c : e) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      extensions.insert(lower);
    }
  }
  ASSERT_GE(extensions.size(), 3u);
  EXPECT_EQ(listed_after(source_file("completion/romwriter.bash"), "_romwriter_image_glob='@"),
            extensions);
  EXPECT_EQ(listed_after(source_file("completion/_romwriter"), "images='*.(#i)"), extensions);
}

}  // namespace
}  // namespace rw

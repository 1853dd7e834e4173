// A read file's own figures: the bytes the stream gave and the rest up to
// its end, with the place of the next byte kept for the reader.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/base/state/media_file.h"
#include "support/crc32_ref.h"
#include "support/temp_dir.h"

namespace rw {
namespace {

TEST(FileFigures, TheWholeFileAndTheReaderGoesOnWhereItWas) {
  test::TempDir dir;
  std::string bytes(3 * MediaFile::kBufferSize + 123, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + (i >> 9));
  std::ofstream("data.bin", std::ios::binary) << bytes;
  struct Case {
    const char* what;
    int64_t skip;  // passed over first (a seek past whole blocks)
    int64_t take;  // then taken one by one
  };
  const std::vector<Case> cases = {
      {"a few bytes of the first block", 0, 10},
      {"into the second block", 0, MediaFile::kBufferSize + 5},
      {"after a seek", 2 * MediaFile::kBufferSize, 3},
      {"to the end", 0, static_cast<int64_t>(bytes.size())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MediaFile f;
    ASSERT_TRUE(f.open_read("data.bin", false));
    EXPECT_FALSE(f.whole_figures()) << "not counted";
    f.count_figures();
    ASSERT_EQ(f.skip(c.skip), c.skip);
    for (int64_t i = 0; i < c.take; ++i) ASSERT_GE(f.get(), 0);
    const auto figures = f.whole_figures();
    ASSERT_TRUE(figures);
    EXPECT_EQ(figures->bytes, static_cast<int64_t>(bytes.size()));
    EXPECT_EQ(figures->sums.crc32(), test::crc32_bitwise(bytes));
    const std::size_t next = static_cast<std::size_t>(c.skip + c.take);
    if (next < bytes.size()) {
      // Past the block in hand too: the stream stands where it stood.
      ASSERT_EQ(f.skip(MediaFile::kBufferSize), MediaFile::kBufferSize);
      const std::size_t after = next + MediaFile::kBufferSize;
      EXPECT_EQ(f.get(),
                after < bytes.size() ? static_cast<uint8_t>(bytes[after]) : MediaFile::kEnd);
    } else {
      EXPECT_EQ(f.get(), MediaFile::kEnd);
    }
  }
}

}  // namespace
}  // namespace rw

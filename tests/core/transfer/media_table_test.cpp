// The media table: each program's codes name the same media one apart, and
// the rows hold what the bindings and the file opening take from them.
#include "core/transfer/media/media_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/state/context.h"
#include "core/transfer/media/span_media.h"

namespace rw {
namespace {

TEST(MediaTable, TheTtyCodeOfAMediumIsTheRomwriterCodePlusOne) {
  const Context full(Program::romwriter);
  const Context tty(Program::romwriter_tty);
  struct Lookup {
    Medium (*medium)(const Context&, int16_t);
    int count;
  };
  for (const Lookup& l :
       {Lookup{read_medium, 7}, Lookup{write_medium, 10}, Lookup{verify_medium, 2}}) {
    for (int16_t c = -1; c <= l.count; ++c) {
      EXPECT_EQ(l.medium(tty, static_cast<int16_t>(c + 1)), l.medium(full, c)) << c;
    }
    EXPECT_EQ(l.medium(full, -1), Medium::none);
    EXPECT_EQ(l.medium(full, static_cast<int16_t>(l.count)), Medium::none);
    EXPECT_NE(l.medium(full, static_cast<int16_t>(l.count - 1)), Medium::none);
  }
  EXPECT_EQ(write_medium(full, 9), Medium::hexdump);
  EXPECT_EQ(read_medium(tty, 7), Medium::rom);
  EXPECT_EQ(verify_medium(tty, 1), Medium::rom_verify);
}

TEST(MediaTable, EveryCodeHasItsSideAndTheFilesTheirMode) {
  for (const Medium m : read_codes())
    EXPECT_NE(medium_info(m).reader, nullptr) << medium_info(m).name;
  for (const Medium m : write_codes())
    EXPECT_NE(medium_info(m).writer, nullptr) << medium_info(m).name;
  EXPECT_TRUE(is_file_medium(Medium::binary));
  EXPECT_FALSE(is_text_medium(Medium::binary));
  for (const Medium m : {Medium::sformat, Medium::ihex, Medium::ihex_seg, Medium::ihex32}) {
    EXPECT_TRUE(is_file_medium(m) && is_text_medium(m)) << medium_info(m).name;
  }
  for (const Medium m : {Medium::memory, Medium::rom, Medium::rom_verify, Medium::memory_verify,
                         Medium::hexdump, Medium::none}) {
    EXPECT_FALSE(is_file_medium(m)) << medium_info(m).name;
  }
}

// The span path runs only where the installed callbacks' rows have span
// callbacks: a row that lost one would move its runs unit by unit, with the
// same output and nothing to show for it but the time.
TEST(MediaTable, TheFilesAndTheBufferMoveInSpansTheOthersNot) {
  for (const MediumInfo* m : media_rows()) {
    const bool spans = m->file || m->medium == Medium::memory;
    EXPECT_EQ(m->span_reader != nullptr, spans) << m->name;
    EXPECT_EQ(m->span_writer != nullptr, spans) << m->name;
    if (m->reader != nullptr) {
      EXPECT_EQ(span_reader_of(m->reader), m->span_reader) << m->name;
    }
    if (m->writer != nullptr) {
      EXPECT_EQ(span_writer_of(m->writer), m->span_writer) << m->name;
    }
  }
  EXPECT_EQ(span_reader_of(nullptr), nullptr);
  EXPECT_EQ(span_writer_of(nullptr), nullptr);
}

// Batch mode reads a file without a named format as the format the records
// of its first lines fit best.
TEST(MediaTable, AFileHeadIsTheFormatItFitsBest) {
  const struct {
    std::string head;
    Medium format;
  } cases[] = {
      {":10000000000102030405060708090A0B0C0D0E0F78\n", Medium::ihex},
      {":020000021000EC\n:00000001FF\n", Medium::ihex_seg},
      {":020000021000EC\n:020000040001F9\n", Medium::ihex32},  // 04 wins after 02
      {":020000040001F9\n:020000021000EC\n", Medium::ihex32},  // and before it
      {"\r\n:020000040001F9\n", Medium::ihex32},               // blanks before the first mark
      {"  :020000040001F9\n", Medium::ihex},              // a first record not at a line's start
      {":00000001FF\nx:020000040001F9\n", Medium::ihex},  // nor a later one
      {":020000140001E9\n", Medium::ihex},                // type 14h, not 04
      {"S00600004844521B\nS9030000FC\n", Medium::sformat},
      {"\nS9030000FC", Medium::sformat},
      {"SX", Medium::binary},
      {"S", Medium::binary},
      {"S1", Medium::binary},            // not a whole record
      {"S9030000FD\n", Medium::binary},  // its checksum fails
      {"S9040000FC\n", Medium::binary},  // its count is not the pairs after it
      // Text before the records: the records of the first eight lines decide.
      {"built by make\n:10000000000102030405060708090A0B0C0D0E0F78\n", Medium::ihex},
      {"title\r\n:020000040001F9\r\n", Medium::ihex32},
      {"1\n2\n3\n4\n5\n6\n7\n:00000001FF\n", Medium::ihex},  // the eighth line
      {"1\n2\n3\n4\n5\n6\n7\n8\n:00000001FF\n", Medium::binary},
      {"srec\nS00600004844521B\n", Medium::sformat},
      {":00000001FE\n", Medium::binary},    // its checksum fails
      {":0100000001FF\n", Medium::binary},  // its count is not the data
      {":0000001FF\n", Medium::binary},     // a digit left over
      {":00000001FG\n", Medium::binary},    // not a digit
      {std::string("\x00\x01:S1", 5), Medium::binary},
      {"", Medium::binary},
      {" \r\n", Medium::binary},
  };
  for (const auto& c : cases) EXPECT_EQ(sniffed_format(c.head), c.format) << c.head;
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// The code tables made from the rows keep the programs' numbering: the
// read media are the first of the write media, in the order of the codes.
TEST(MediaTable, TheCodeTablesHoldTheProgramsMediaInTheirOrder) {
  using M = Medium;
  const std::vector<M> read(read_codes().begin(), read_codes().end());
  EXPECT_EQ(read, (std::vector<M>{M::binary, M::sformat, M::memory, M::ihex, M::ihex_seg, M::ihex32,
                                  M::rom}));
  const std::vector<M> write(write_codes().begin(), write_codes().end());
  EXPECT_EQ(write,
            (std::vector<M>{M::binary, M::sformat, M::memory, M::ihex, M::ihex_seg, M::ihex32,
                            M::rom, M::rom_verify, M::memory_verify, M::hexdump}));
  const std::vector<M> verify(verify_codes().begin(), verify_codes().end());
  EXPECT_EQ(verify, (std::vector<M>{M::rom_verify, M::memory_verify}));
  const std::vector<M> files(file_menu_media().begin(), file_menu_media().end());
  EXPECT_EQ(files,
            (std::vector<M>{M::binary, M::sformat, M::memory, M::ihex, M::ihex_seg, M::ihex32}));
}

}  // namespace
}  // namespace rw

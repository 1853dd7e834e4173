// The media table: each program's codes name the same media one apart, and
// the rows hold what the bindings and the file opening take from them.
#include "core/transfer/media/media_table.h"

#include <gtest/gtest.h>

#include "core/base/state/context.h"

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

}  // namespace
}  // namespace rw

// A production run on the simulated board: each part has its own image file,
// named by the part number's field in image=, read by our own code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/board/port_protocol.h"
#include "core/board/power_sequence.h"
#include "core/board/rom_write.h"
#include "platform/board/default_board.h"
#include "platform/sim/sim_image.h"
#include "platform/sim/sim_image_name.h"
#include "platform/sim/sim_settings.h"
#include "support/board_fixture.h"
#include "support/fixtures.h"

namespace rw {
namespace {

TEST(SimImageName, TheFieldTakesThePartNumberAndNothingElseIsFormatted) {
  struct Case {
    const char* pattern;
    int part;
    std::optional<std::string> name;
  };
  const std::vector<Case> cases = {
      {"part%03d.img", 7, "part007.img"},
      {"part%03d.img", 12, "part012.img"},
      {"part%03d.img", 1234, "part1234.img"},  // wider than N: never cut
      {"p%d.bin", 12, "p12.bin"},
      {"%02d", 3, "03"},
      {"SOCKET.BIN", 5, "SOCKET.BIN"},  // no field: the same file for every part
      {"", 2, ""},                      // no file at all
      // Anything else with a % is no name of ours.
      {"part%s.img", 1, std::nullopt},
      {"part%n.img", 1, std::nullopt},
      {"100%%.img", 1, std::nullopt},
      {"p%d-%d.img", 1, std::nullopt},
      {"p%5d.img", 1, std::nullopt},
      {"p%0d.img", 1, std::nullopt},
      {"p%010d.img", 1, std::nullopt},
      {"p%03x.img", 1, std::nullopt},
      {"part%", 1, std::nullopt},
      {"part%0", 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(sim_image_name(c.pattern, c.part), c.name);
  }
  // A refused name is a setting ignored: the image stays the default.
  SimSettings s;
  EXPECT_EQ(parse_sim_settings("image=part%s.img", s),
            std::vector<std::string>{"image=part%s.img"});
  EXPECT_EQ(s.image, kSimDefaultImage);
  EXPECT_TRUE(parse_sim_settings("image=part%03d.img", s).empty());
  EXPECT_EQ(s.image, "part%03d.img");
  // A stuck cell of one part alone.
  EXPECT_TRUE(parse_sim_settings("stuck=10:5a@2 stuck=11:0", s).empty());
  ASSERT_EQ(s.stuck.size(), 2u);
  EXPECT_EQ(s.stuck[0].part, 2);
  EXPECT_EQ(s.stuck[1].part, 0);
  EXPECT_EQ(parse_sim_settings("stuck=10:5a@0 stuck=10:5a@ stuck=10:5a@x", s).size(), 3u);
}

std::vector<uint8_t> file_bytes(const char* path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class SimPartImages : public test::BoardTest {
 protected:
  void write_byte(int32_t address, int16_t value) {
    ASSERT_EQ(power_up_write(cx), 0);
    cx.job.one_address = address;
    cx.job.d0 = value;
    cx.job.d1 = -1;
    ASSERT_EQ(rom_write1(cx), 0);
    board_off(cx);
  }
  int16_t read_byte(int32_t address) {
    EXPECT_EQ(power_up_read(cx), 0);
    addr_set(cx, address);
    addr_out(cx);
    int16_t lo = 0;
    int16_t hi = 0;
    rom_read1(cx, lo, hi);
    board_off(cx);
    return lo;
  }
  test::TempDir temp;
};

// Part 1 goes to part001.img, the next part into part002.img; a part whose
// file is missing is blank, one whose file is there holds it; with erase=1
// each new part comes from the eraser. A cell stuck on part 2 is on no other.
TEST_F(SimPartImages, EachPartIsItsOwnFile) {
  use_row(3);  // 8 KiB
  std::vector<uint8_t> third(0x2000, 0xFF);
  third[0x20] = 0x00;
  ASSERT_TRUE(sim_image_save("part003.img", third));
  for (const bool erase : {false, true}) {
    SCOPED_TRACE(erase ? "erase=1" : "no eraser");
    std::filesystem::remove("part001.img");
    std::filesystem::remove("part002.img");
    ::setenv(
        kSimEnvironment,
        erase ? "image=part%03d.img,erase=1,stuck=30:5a@2" : "image=part%03d.img,stuck=30:5a@2", 1);
    {
      const auto board = make_default_board(cx);
      ::unsetenv(kSimEnvironment);
      cx.port = board.get();
      EXPECT_EQ(board->part_file(), "part001.img");
      write_byte(0x10, 0x11);
      EXPECT_EQ(read_byte(0x30), 0xFF);
      board->insert_part(2);
      EXPECT_EQ(board->part_file(), "part002.img");
      EXPECT_EQ(read_byte(0x10), 0xFF) << "the second part is blank, not the first one again";
      EXPECT_EQ(read_byte(0x30), 0x5A);
      write_byte(0x11, 0x22);
      board->insert_part(3);
      EXPECT_EQ(read_byte(0x20), erase ? 0xFF : 0x00);
      EXPECT_EQ(read_byte(0x30), 0xFF);
      cx.port = &trace;
    }
    const std::vector<uint8_t> first = file_bytes("part001.img");
    const std::vector<uint8_t> second = file_bytes("part002.img");
    ASSERT_EQ(first.size(), 0x2000u);
    ASSERT_EQ(second.size(), 0x2000u);
    EXPECT_EQ(first[0x10], 0x11);
    EXPECT_EQ(first[0x11], 0xFF);
    EXPECT_EQ(second[0x10], 0xFF);
    EXPECT_EQ(second[0x11], 0x22);
  }
}

}  // namespace
}  // namespace rw

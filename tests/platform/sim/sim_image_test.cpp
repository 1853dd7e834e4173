// The socket's contents survive between runs in a plain binary image file,
// and the settings come from one environment variable.
#include "platform/sim/sim_image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/board/port_protocol.h"
#include "core/board/power_sequence.h"
#include "core/board/rom_write.h"
#include "platform/board/default_board.h"
#include "support/board_fixture.h"
#include "support/fixtures.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> file_bytes(const char* path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class SimImage : public test::BoardTest {
 protected:
  void write_word(int32_t address, int16_t lo, int16_t hi) {
    ASSERT_EQ(power_up_write(cx), 0);
    cx.job.one_address = address;
    cx.job.d0 = lo;
    cx.job.d1 = hi;
    ASSERT_EQ(rom_write1(cx), 0);
    board_off(cx);
  }
  test::TempDir temp;
};

TEST_F(SimImage, AWriteInOneRunIsReadInTheNext) {
  use_row(19);  // word-wide: the even byte is the low byte
  {
    const auto board = make_default_board(cx);
    cx.port = board.get();
    write_word(0x10, 0x34, 0x12);
  }
  const std::vector<uint8_t> image = file_bytes(kSimDefaultImage);
  ASSERT_EQ(image.size(), 0x20000u);
  EXPECT_EQ(image[0x20], 0x34);
  EXPECT_EQ(image[0x21], 0x12);
  EXPECT_EQ(image[0x22], 0xFF);
  EXPECT_FALSE(fs::exists(std::string(kSimDefaultImage) + ".tmp"));

  const auto board = make_default_board(cx);
  cx.port = board.get();
  ASSERT_EQ(power_up_read(cx), 0);
  addr_set(cx, 0x10);
  addr_out(cx);
  int16_t lo = 0;
  int16_t hi = 0;
  rom_read1(cx, lo, hi);
  EXPECT_EQ(lo, 0x34);
  EXPECT_EQ(hi, 0x12);
}

TEST_F(SimImage, SettingsComeFromTheEnvironment) {
  use_row(3);
  ::setenv(kSimEnvironment, "image=part.bin, erase=1;stuck=5:12 bogus", 1);
  std::vector<uint8_t> programmed(0x2000, 0x00);
  ASSERT_TRUE(sim_image_save("part.bin", programmed));
  test::ScriptConsole console;
  cx.console = &console;
  {
    const auto board = make_default_board(cx);
    cx.port = board.get();
    write_word(0x10, 0x5A, -1);
  }
  ::unsetenv(kSimEnvironment);
  EXPECT_EQ(console.err, "ROMW_SIM: setting ignored: bogus\n");
  EXPECT_EQ(console.out, "") << "standard output keeps the specified texts";
  const std::vector<uint8_t> image = file_bytes("part.bin");
  ASSERT_EQ(image.size(), 0x2000u);
  EXPECT_EQ(image[0x10], 0x5A) << "erased, then written";
  EXPECT_EQ(image[0x11], 0xFF);
  EXPECT_EQ(image[5], 0xFF) << "a stuck cell only reads stuck";
}

// A failed save is a failure of the operation that changed the part: its
// report names the file and the reason once, with the count of failed saves.
// A failure that no report took (the run ended first) is written to
// standard error as the board goes.
TEST_F(SimImage, AnImageThatCannotBeWrittenFailsTheOperation) {
  use_row(3);
  test::ScriptConsole console;
  cx.console = &console;
  const std::string line =
      "ROMW_SIM: cannot write the image file no/such/dir/part.bin: No such file or directory";
  for (const bool reported : {true, false}) {
    SCOPED_TRACE(reported ? "taken by a report" : "never reported");
    console.err.clear();
    ::setenv(kSimEnvironment, "image=no/such/dir/part.bin", 1);
    auto board = make_default_board(cx);
    ::unsetenv(kSimEnvironment);
    cx.port = board.get();
    write_word(0x10, 0x5A, -1);
    write_word(0x11, 0x5A, -1);
    EXPECT_EQ(static_cast<SimBoard&>(*board).counters().image_errors, 2u);
    if (reported) {
      const std::vector<BoardProblem> problems = board->take_problems();
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_EQ(problems[0].text, line + "; the part's new contents were not kept");
      EXPECT_EQ(problems[0].count, 2u);
      EXPECT_TRUE(problems[0].fails);
    }
    cx.port = &trace;
    board.reset();
    EXPECT_EQ(console.err, reported ? std::string() : line + "\n");
  }
}

// An image file of another size is never taken as the part, nor written
// over: the board refuses to power up for it.
TEST_F(SimImage, AnImageOfAnotherSizeIsRefusedBeforePowerUp) {
  use_row(3);  // 8 KiB
  const std::vector<uint8_t> other(0x4000, 0x00);
  ASSERT_TRUE(sim_image_save("other.bin", other));
  ::setenv(kSimEnvironment, "image=other.bin", 1);
  auto board = make_default_board(cx);
  ::unsetenv(kSimEnvironment);
  cx.port = board.get();
  const std::string why = board->power_refusal();
  EXPECT_NE(why.find("other.bin holds 16384 bytes, the part in the socket 8192"), std::string::npos)
      << why;
  EXPECT_EQ(power_up_write(cx), -1);
  EXPECT_EQ(power_up_read(cx), -1);
  EXPECT_EQ(board->part_file(), "other.bin");
  cx.port = &trace;
  board.reset();
  EXPECT_EQ(file_bytes("other.bin"), other);
}

TEST_F(SimImage, AnImageOfAnotherSizeIsANewBlankPart) {
  ASSERT_TRUE(sim_image_save("x.bin", std::vector<uint8_t>(0x800, 0x00)));
  EXPECT_EQ(sim_image_load("x.bin", 0x800), std::vector<uint8_t>(0x800, 0x00));
  EXPECT_EQ(sim_image_load("x.bin", 0x2000), std::vector<uint8_t>(0x2000, 0xFF));
  EXPECT_EQ(sim_image_load("missing.bin", 0x10), std::vector<uint8_t>(0x10, 0xFF));
}

// The board saves its socket image when it goes; a fixture that left its own
// folder first would leave PART.BIN wherever the tests were started.
TEST(BoardFixture, TheSocketImageIsSavedInTheTestsOwnFolder) {
  struct Probe : test::BoardTest {
    // Writes one byte of a 27C256 kept in PART.BIN.
    void TestBody() override {
      use_row(7);
      SimSettings s;
      s.image = "PART.BIN";
      use_sim(s);
      ASSERT_EQ(power_up_write(cx), 0);
      cx.job.one_address = 0x10;
      cx.job.d0 = 0x00;
      cx.job.d1 = -1;
      ASSERT_EQ(rom_write1(cx), 0);  // left powered: saved when the board goes
    }
  };
  const test::TempDir started_in;
  {
    Probe probe;
    probe.TestBody();
  }
  EXPECT_TRUE(fs::is_empty(started_in.path()));
}

TEST(SimSettingsParse, PairsAndProblems) {
  SimSettings s;
  const auto problems = parse_sim_settings(
      " image=a.bin realtime=1 socket=empty timer=dead stuck=1F:0 weak=20:3 stuck=zz:1 erase=maybe "
      "novalue",
      s);
  EXPECT_EQ(s.image, "a.bin");
  EXPECT_TRUE(s.realtime);
  EXPECT_TRUE(s.empty_socket);
  EXPECT_TRUE(s.dead_timer);
  EXPECT_FALSE(s.erase);
  ASSERT_EQ(s.stuck.size(), 1u);
  EXPECT_EQ(s.stuck[0].address, 0x1F);
  EXPECT_EQ(s.stuck[0].value, 0);
  ASSERT_EQ(s.weak.size(), 1u);
  EXPECT_EQ(s.weak[0].pulses, 3);
  EXPECT_EQ(problems, (std::vector<std::string>{"stuck=zz:1", "erase=maybe", "novalue"}));
}

TEST(SimSettingsParse, Dq7EarlyOrWithDq6) {
  SimSettings s;
  EXPECT_TRUE(parse_sim_settings("dq7=early", s).empty());
  EXPECT_TRUE(s.dq7_early);
  EXPECT_TRUE(parse_sim_settings("dq7=with-dq6", s).empty());
  EXPECT_FALSE(s.dq7_early);
  EXPECT_EQ(parse_sim_settings("dq7=late", s), std::vector<std::string>{"dq7=late"});
}

}  // namespace
}  // namespace rw

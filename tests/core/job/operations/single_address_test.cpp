// Write 1 address and Read 1 address at the ends of the part: the last
// device address (max_ad) is a cell like any other, the one after it is
// "Address over" with nothing programmed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/board/power_sequence.h"
#include "core/job/operations/operations.h"
#include "support/board_fixture.h"

namespace rw {
namespace {

class SingleAddress : public test::BoardTest {};

TEST_F(SingleAddress, TheLastAddressIsWrittenAndReadTheNextIsOver) {
  struct Case {
    int ctg;
    int (*command)(Context&);
    int32_t address;
    int16_t d0, d1;  // the data written; for a read, the word programmed before it
    std::vector<std::string> lines;
    int32_t programmed_byte;  // byte address that must hold d0 afterwards (-1: none)
  };
  const Case cases[] = {
      {7, cmd_write1, 0x7FFF, 0x5A, 0, {"Write ok \n"}, 0x7FFF},
      {7, cmd_write1, 0x8000, 0x5A, 0, {"Address over \n"}, -1},
      {7, cmd_read1, 0x7FFF, 0x5A, -1, {"ad = 7fff d = ff5a \n"}, -1},  // D8-D15 float high
      {7,
       cmd_read1,
       0x8000,
       0,
       0,
       {"Address over \n", "input address = 8000  \n", "rom max address = 7fff \n"},
       -1},
      // 271024: 16 bits wide, its last word at device address FFFFh.
      {19, cmd_write1, 0xFFFF, 0x34, 0x12, {"Write ok \n"}, 0x1FFFE},
      {19, cmd_read1, 0xFFFF, 0x34, 0x12, {"ad = ffff d = 1234 \n"}, -1},
      {19, cmd_write1, 0x10000, 0x34, 0x12, {"Address over \n"}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.ctg << " at " << std::hex << c.address
                                    << (c.command == cmd_read1 ? " read" : " write"));
    fe.msgs.clear();
    use_row(c.ctg);
    SimBoard& board = use_sim();
    if (c.command == cmd_read1 && c.address <= cx.device.setup.max_ad) {
      // The word to be read, programmed first.
      ASSERT_EQ(power_up_write(cx), 0);
      ASSERT_TRUE(program_range(c.address, c.address + 1,
                                [&c](int32_t, int lane) { return lane ? c.d1 : c.d0; }));
    }
    cx.job = JobParams{};
    cx.job.one_address = c.address;
    cx.job.d0 = c.d0;
    cx.job.d1 = c.d1;
    const std::vector<uint8_t> before = board.contents();
    c.command(cx);
    EXPECT_EQ(fe.texts(), c.lines);
    if (c.programmed_byte >= 0) {
      const auto at = static_cast<std::size_t>(c.programmed_byte);
      const auto width = static_cast<std::size_t>(cx.device.setup.width);
      if (board.contents().size() <= at + width) {
        ADD_FAILURE() << "the part was never powered";
        continue;
      }
      EXPECT_EQ(board.contents()[at], c.d0);
      if (width == 1) {
        EXPECT_EQ(board.contents()[at + 1], c.d1);
      }
    } else if (c.command == cmd_write1) {
      EXPECT_TRUE(board.contents() == before) << "nothing programmed";
    }
  }
}

}  // namespace
}  // namespace rw

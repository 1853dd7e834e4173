// The device sinks on a word-wide part: each byte of the image is compared
// with its own lane of the word, the even byte with D0-D7 and the odd byte
// with D8-D15, by the verifier and by the check before the first pulse.
#include "core/transfer/media/formats/rom_media.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/board/port_protocol.h"
#include "core/board/power_sequence.h"
#include "core/job/alignment.h"
#include "core/transfer/transfer_state.h"
#include "support/board_fixture.h"

namespace rw {
namespace {

// Word k of the part: low byte 10h + k, high byte A0h + k.
int16_t part_lane(int32_t k, int lane) { return static_cast<int16_t>((lane ? 0xA0 : 0x10) + k); }

class RomMediaWord : public test::BoardTest {
 protected:
  void SetUp() override {
    use_row(19);  // 271024: 16 bits wide
    use_sim();
    ASSERT_EQ(set_alignment(cx, "A"), 0);
    ASSERT_EQ(power_up_write(cx), 0);
    ASSERT_TRUE(program_range(0, 8, part_lane));
    board_off(cx);
    ASSERT_EQ(power_up_read(cx), 0);
  }

  // The part's bytes as an image: byte 2k is the low byte of word k.
  static std::vector<int16_t> part_image() {
    std::vector<int16_t> image;
    for (int32_t k = 0; k < 8; ++k) {
      image.push_back(part_lane(k, 0));
      image.push_back(part_lane(k, 1));
    }
    return image;
  }

  // One call of the sink with units[from..] at sink address from.
  int16_t sink(MediaWriter writer, const std::vector<int16_t>& units, int from = 0) {
    TransferState ts;
    cx.media.run = &ts;
    ts.wt_adrs = from;
    for (std::size_t i = static_cast<std::size_t>(from); i < units.size(); ++i) {
      ts.sink_q[static_cast<std::size_t>(ts.sink_count++)] = units[i];
    }
    const int16_t result = writer(cx, ts.sink_count);
    EXPECT_EQ(ts.sink_count, 0) << "every unit taken";
    cx.media.run = nullptr;
    return result;
  }
};

TEST_F(RomMediaWord, RomVerifyComparesEachByteWithItsOwnLane) {
  struct Case {
    const char* what;
    int at;         // the image byte changed (-1: none)
    int16_t value;  // its new value
    int from;       // first sink address of the call
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"the part's own bytes", -1, 0, 0, {}},
      {"the same from an odd address", -1, 0, 1, {}},
      {"an odd byte that holds the low byte of its word",
       5,
       part_lane(2, 0),
       0,
       {"Verify error(Rom)   Read_f_ad = 5 data = 12   Rom_adrs = 5 data = a2 \n"}},
      {"an even byte that holds the high byte of its word",
       4,
       part_lane(2, 1),
       0,
       {"Verify error(Rom)   Read_f_ad = 4 data = a2   Rom_adrs = 4 data = 12 \n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fe.msgs.clear();
    cx.job.err_count = 0;
    std::vector<int16_t> image = part_image();
    if (c.at >= 0) image[static_cast<std::size_t>(c.at)] = c.value;
    EXPECT_EQ(sink(rom_vf, image, c.from), 0);
    EXPECT_EQ(fe.texts(), c.lines);
    EXPECT_EQ(cx.job.err_count, static_cast<int16_t>(c.lines.size()));
  }
}

TEST_F(RomMediaWord, CheckBeforeTheFirstPulseComparesEachByteWithItsOwnLane) {
  struct Case {
    const char* what;
    int at;  // the image byte that gets one bit more (-1: none)
    int64_t not_blank;
  };
  const Case cases[] = {
      {"the part's own bytes: nothing to program, all can be taken", -1, 0},
      {"an odd byte needs a 1 that its high byte lacks", 7, 1},
      {"an even byte needs a 1 that its low byte lacks", 6, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cx.media.report = TransferReport{};
    std::vector<int16_t> image = part_image();
    // Bit 6 is clear in every byte of the part.
    if (c.at >= 0) image[static_cast<std::size_t>(c.at)] |= 0x40;
    EXPECT_EQ(sink(rom_blank_ck, image), 0);
    EXPECT_EQ(cx.media.report.not_blank, c.not_blank);
    if (c.at >= 0) {
      EXPECT_EQ(cx.media.report.not_blank_first, c.at);
    }
  }
}

}  // namespace
}  // namespace rw

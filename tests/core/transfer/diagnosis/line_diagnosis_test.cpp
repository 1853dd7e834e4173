// The diagnosis of differences, on small images with one fault laid over
// them: each fault names its line, pin or lane; a good part, a single stuck
// cell and too few differences name none.
#include "core/transfer/diagnosis/line_diagnosis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rw {
namespace {

// A 28-pin part of the 27C256 family: D0-D7 and A0-A14 at their pins.
constexpr SocketPinMap kDip28 = {
    .pin_count = 28,
    .data = {11, 12, 13, 15, 16, 17, 18, 19},
    .address = {10, 9, 8, 7, 6, 5, 4, 3, 25, 24, 21, 23, 2, 26, 27},
};
// A 40-pin 16-bit part: D0-D15, A0-A15.
constexpr SocketPinMap kDip40 = {
    .pin_count = 40,
    .data = {19, 18, 17, 16, 15, 14, 13, 12, 10, 9, 8, 7, 6, 5, 4, 3},
    .address = {21, 22, 23, 24, 25, 26, 27, 28, 29, 31, 32, 33, 34, 35, 36, 37},
};

// An image whose bytes change with every address bit (a multiplicative
// hash), so that a folded address line shows and no two lines fold alike.
int image(int32_t a) {
  const uint32_t h = static_cast<uint32_t>(a) * 2654435761u;
  return static_cast<int>((h >> 13) & 0xFF);
}

// How the faulty part reads byte address a of the image.
using Fault = int (*)(int32_t a);

std::vector<ReadDifference> differences_of(int32_t size, Fault fault) {
  std::vector<ReadDifference> out;
  for (int32_t a = 0; a < size; ++a) {
    const int read = fault(a);
    if (read != image(a))
      out.push_back({a, static_cast<uint8_t>(image(a)), static_cast<uint8_t>(read)});
  }
  return out;
}

std::vector<std::string> diagnose(const std::vector<ReadDifference>& d, int width, int lines,
                                  const SocketPinMap* pins) {
  DiagnosisInput in;
  in.differences = d;
  in.wanted = image;
  in.data_width = width;
  in.address_width = lines;
  in.pins = pins;
  return diagnose_differences(in);
}

struct LineCase {
  const char* what;
  int width;
  int lines;
  const SocketPinMap* pins;
  Fault fault;
  std::vector<std::string> said;
};

TEST(LineDiagnosis, NamesTheLineAndItsPin) {
  const std::vector<LineCase> cases = {
      {"D3 stuck at 0",
       8,
       15,
       &kDip28,
       [](int32_t a) { return image(a) & ~0x08; },
       {"data line D3 reads 0 at all N differences: a stuck or open data line (socket pin 15 on "
        "a 28-pin part)"}},
      {"D7 open (reads its pull-up), no pin map",
       8,
       15,
       nullptr,
       [](int32_t a) { return image(a) | 0x80; },
       {"data line D7 reads 1 at all N differences: a stuck or open data line"}},
      {"16-bit part, D10 stuck at 1",
       16,
       16,
       &kDip40,
       [](int32_t a) { return (a & 1) != 0 ? image(a) | 0x04 : image(a); },
       {"data line D10 reads 1 at all N differences: a stuck or open data line (socket pin 8 on "
        "a 40-pin part)"}},
      {"A12 stuck at 0",
       8,
       15,
       &kDip28,
       [](int32_t a) { return image(a & ~0x1000); },
       {"address line A12 does not switch: the data of 0000-0fff reads back at 1000-1fff "
        "(socket pin 2)"}},
      {"A12 stuck at 1",
       8,
       15,
       &kDip28,
       [](int32_t a) { return image(a | 0x1000); },
       {"address line A12 does not switch: the data of 1000-1fff reads back at 0000-0fff "
        "(socket pin 2)"}},
      // A Write through a stuck line programs both halves' bytes into one
      // cell, which only clears bits: either address reads their AND.
      {"A12 stuck, programmed through both addresses",
       8,
       15,
       &kDip28,
       [](int32_t a) { return image(a & ~0x1000) & image(a | 0x1000); },
       {"address line A12 does not switch: 0000-0fff and 1000-1fff were programmed into the "
        "same cells (socket pin 2)"}},
      {"16-bit part, word line A3 stuck at 0 (byte address bit 4)",
       16,
       16,
       &kDip40,
       [](int32_t a) { return image(a & ~0x10); },
       {"address line A3 does not switch: the data of 0000-000f reads back at 0010-001f "
        "(socket pin 24)"}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A window of 8 KiB: both halves of A12.
    const std::vector<ReadDifference> d = differences_of(0x2000, c.fault);
    std::vector<std::string> said = c.said;
    // "N": every difference the fault made.
    if (const auto n = said[0].find(" N "); n != std::string::npos)
      said[0].replace(n + 1, 1, std::to_string(d.size()));
    EXPECT_EQ(diagnose(d, c.width, c.lines, c.pins), said);
  }
}

TEST(LineDiagnosis, TooFewDifferencesOrAGoodPartNameNoLine) {
  const auto d3 = [](int32_t a) { return image(a) & ~0x08; };
  // Among the first 64 bytes of the image more than four have D3 set.
  std::vector<ReadDifference> all = differences_of(0x40, d3);
  ASSERT_GE(all.size(), 4u);
  const std::vector<ReadDifference> three(all.begin(), all.begin() + 3);
  const std::vector<ReadDifference> four(all.begin(), all.begin() + 4);
  EXPECT_TRUE(diagnose({}, 8, 15, &kDip28).empty()) << "a good part";
  EXPECT_TRUE(diagnose({{0x123, 0x5A, 0x00}}, 8, 15, &kDip28).empty()) << "one stuck cell";
  EXPECT_TRUE(diagnose(three, 8, 15, &kDip28).empty()) << "three differences";
  EXPECT_EQ(diagnose(four, 8, 15, &kDip28).size(), 1u) << "four are enough";
}

TEST(LineDiagnosis, ALineThatSwitchesTheOtherWayOrBothLevelsIsNoStuckLine) {
  const std::vector<std::pair<const char*, Fault>> cases = {
      // A12 inverted: each half reads the other, so the line does switch.
      {"A12 inverted", [](int32_t a) { return image(a ^ 0x1000); }},
      // D3 reads the opposite of what the image holds: both levels.
      {"D3 inverted", [](int32_t a) { return image(a) ^ 0x08; }},
  };
  for (const auto& [what, fault] : cases) {
    SCOPED_TRACE(what);
    const auto said = diagnose(differences_of(0x2000, fault), 8, 15, &kDip28);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "no single line explains the differences");
  }
}

// A verify that stopped early has read the image only as far as it got:
// the address lines that would read from beyond are not ruled out.
TEST(LineDiagnosis, LinesTheImageReadSoFarCannotJudgeAreNotRuledOut) {
  const std::vector<ReadDifference> d =
      differences_of(0x20, [](int32_t a) { return image(a | 0x1000); });
  DiagnosisInput in;
  in.differences = d;
  in.wanted = [](int32_t a) { return a < 0x20 ? image(a) : -1; };
  in.address_width = 15;
  const auto said = diagnose_differences(in);
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.back(),
            "address lines from A5 up could not be checked: the image was not read where they "
            "would read from");
  // The whole image known: the line is named.
  in.wanted = image;
  EXPECT_EQ(diagnose_differences(in),
            std::vector<std::string>{"address line A12 does not switch: the data of 1000-1fff "
                                     "reads back at 0000-0fff"});
}

TEST(LineDiagnosis, CountsEachLineBothWaysWhenNoLineExplains) {
  const std::vector<ReadDifference> d = {
      {0x10, 0xFF, 0x7E},  // D0 and D7 read 0
      {0x11, 0x00, 0x01},  // D0 reads 1
      {0x20, 0x0F, 0x07},  // D3 reads 0
      {0x31, 0xF0, 0xF1},  // D0 reads 1
  };
  EXPECT_EQ(diagnose(d, 8, 15, &kDip28),
            (std::vector<std::string>{
                "4 differences: 3 bits read 0 where 1 was wanted, 2 read 1 where 0 was wanted",
                "differences by data line (read 0 where 1 was wanted/read 1 where 0 was wanted): "
                "D0 1/2 D3 1/0 D7 1/0",
                "no single line explains the differences"}));
}

TEST(LineDiagnosis, ASixteenBitPartNamesTheByteLaneThatFails) {
  const std::vector<std::pair<Fault, std::string>> cases = {
      {[](int32_t a) { return (a & 1) != 0 ? image(a) ^ 0x5A : image(a); },
       "only the odd bytes (D8-D15) differ"},
      {[](int32_t a) { return (a & 1) == 0 ? image(a) ^ 0x81 : image(a); },
       "only the even bytes (D0-D7) differ"},
  };
  for (const auto& [fault, lane] : cases) {
    SCOPED_TRACE(lane);
    const auto said = diagnose(differences_of(0x40, fault), 16, 16, &kDip40);
    ASSERT_EQ(said.size(), 4u);
    EXPECT_EQ(said.front(), lane);
    EXPECT_EQ(said.back(), "no single line explains the differences");
  }
  // Both lanes differ: no lane is named.
  const auto both =
      diagnose(differences_of(0x40, [](int32_t a) { return image(a) ^ 0x5A; }), 16, 16, &kDip40);
  EXPECT_EQ(both.size(), 3u);
}

// A lane set of four 8-bit parts for a 32-bit image: lane L of part address
// p is image byte 4p + L.
int lane_byte(int lane, int32_t p) { return image(4 * p + lane); }

TEST(LineDiagnosis, APartOfALaneSetThatHoldsAnotherLane) {
  struct Case {
    int job;
    int held;
    const char* said;  // nullptr: the fallback
  };
  const std::vector<Case> cases = {
      {1, 2, "this part holds lane 2 of 4; its job is lane 1"},
      {0, 3, "this part holds lane 3 of 4; its job is lane 0"},
      {2, -1, nullptr},  // garbage: no lane matches
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.job);
    std::vector<ReadDifference> d;
    for (int32_t p = 0; p < 0x40; ++p) {
      const int wanted = lane_byte(c.job, p);
      const int read = c.held >= 0 ? lane_byte(c.held, p) : (wanted ^ 0x3C);
      if (read != wanted)
        d.push_back({p, static_cast<uint8_t>(wanted), static_cast<uint8_t>(read)});
    }
    DiagnosisInput in;
    in.differences = d;
    in.wanted = [&](int32_t p) { return lane_byte(c.job, p); };
    in.address_width = 15;
    in.pins = &kDip28;
    in.lane = c.job;
    in.lanes = 4;
    in.lane_wanted = lane_byte;
    const auto said = diagnose_differences(in);
    ASSERT_FALSE(said.empty());
    if (c.said) {
      EXPECT_EQ(said, std::vector<std::string>{c.said});
    } else {
      EXPECT_EQ(said.back(), "no single line explains the differences");
    }
  }
}

}  // namespace
}  // namespace rw

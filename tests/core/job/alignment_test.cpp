/*
 * Checks how an alignment text becomes six digits and a byte map in the job, and how that map
 * moves bytes between source and sink. set_alignment takes a mode letter or a raw code and stores
 * the result; derive_alignment checks the digits and can also be called on a job filled by other
 * means. run_forward then applies map_element in the way the engine does, and the inverse
 * functions are tested against its output. In the map, almnt[k] names the byte of the read element
 * that feeds byte k of the write element, and -1 marks a hole.
 */
#include "core/job/alignment.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/base/state/context.h"
#include "core/job/options.h"
#include "support/message_front_end.h"

namespace rw {
namespace {

struct Digits {
  int16_t rom_width, elmnt_rd, elmnt_wt, rd_pos, wt_pos, invert;
};

// Gathers the six digits in the order a raw code writes them; the mask and the byte map are left
// out because they follow from these.
Digits digits_of(const JobParams& j) {
  return {j.rom_width, j.elmnt_rd, j.elmnt_wt, j.rd_pos, j.wt_pos, j.invert};
}

class AlignmentTest : public ::testing::Test {
 protected:
  AlignmentTest() { cx.fe = &fe; }
  Context cx{Program::romwriter_tty};
  test::MessageFrontEnd fe;
};

struct ModeCase {
  const char* input;
  const char* code;
  std::array<int16_t, 4> almnt;
};

TEST_F(AlignmentTest, NamedModesAndRawCodesGiveTheirDigitsAndByteMap) {
  // Digit by digit, 242201 means rom_width 2, read elements of 4, write elements of 2, rd_pos 2,
  // wt_pos 0 and invert 1. Bytes 2 and 3 are picked and swapped, which gives the map {3, 2, -1,
  // -1}. Characters after a complete mode or code are ignored, as in B7 and 1110009.
  const std::vector<ModeCase> cases = {
      {"A", "111000", {0, -1, -1, -1}},       {"b", "222000", {0, 1, -1, -1}},
      {"B7", "222000", {0, 1, -1, -1}},       {"C", "222001", {1, 0, -1, -1}},
      {"222001", "222001", {1, 0, -1, -1}},   {"d0", "121000", {0, -1, -1, -1}},
      {"D1", "121100", {1, -1, -1, -1}},      {"121100", "121100", {1, -1, -1, -1}},
      {"E0", "242000", {0, 1, -1, -1}},       {"E1", "242200", {2, 3, -1, -1}},
      {"F0", "242001", {1, 0, -1, -1}},       {"f1", "242201", {3, 2, -1, -1}},
      {"G0", "141000", {0, -1, -1, -1}},      {"G3", "141300", {3, -1, -1, -1}},
      {"H0", "112000", {0, -1, -1, -1}},      {"h1", "112010", {-1, 0, -1, -1}},
      {"1110009", "111000", {0, -1, -1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    // 7 is not a possible map entry, so an entry that set_alignment failed to write would show up
    // in the comparison.
    cx.job.almnt = {7, 7, 7, 7};
    ASSERT_EQ(set_alignment(cx, c.input), 0);
    const Digits d = digits_of(cx.job);
    const std::string got{static_cast<char>('0' + d.rom_width), static_cast<char>('0' + d.elmnt_rd),
                          static_cast<char>('0' + d.elmnt_wt),  static_cast<char>('0' + d.rd_pos),
                          static_cast<char>('0' + d.wt_pos),    static_cast<char>('0' + d.invert)};
    EXPECT_EQ(got, c.code);
    EXPECT_EQ(cx.job.almnt, c.almnt);
    EXPECT_EQ(cx.job.elmnt_rd_msk, cx.job.elmnt_rd - 1);
  }
  EXPECT_TRUE(fe.msgs.empty());
}

TEST_F(AlignmentTest, RefusedCodesKeepTheByteMap) {
  // rom_width 2 wider than a read element of 1; rd_pos 2 beyond 2 - 1;
  // invert 2; element sizes outside 1-4; a code not made of six digits.
  for (const char* input :
       {"212000", "121200", "111002", "511000", "101000", "12110", "12a100", "X", "-11000"}) {
    SCOPED_TRACE(input);
    // Mode B is set anew for each input, so the map compared below cannot be left over from an
    // earlier refusal.
    ASSERT_EQ(set_alignment(cx, "B"), 0);
    EXPECT_EQ(set_alignment(cx, input), -1);
    EXPECT_EQ(cx.job.almnt, (std::array<int16_t, 4>{0, 1, -1, -1}));
  }
  EXPECT_TRUE(fe.msgs.empty()) << "a raw code is refused without \"almnt error\"";
}

TEST_F(AlignmentTest, BadDigitAfterModeLetterPostsAlmntError) {
  for (const char* input : {"D2", "H2", "E", "G4", "Fx"}) {
    SCOPED_TRACE(input);
    fe.msgs.clear();
    EXPECT_EQ(set_alignment(cx, input), -1);
    ASSERT_EQ(fe.msgs.size(), 1u);
    EXPECT_EQ(fe.msgs[0].first, "almnt error \n");
    EXPECT_EQ(fe.msgs[0].second, Tone::normal);
  }
}

TEST_F(AlignmentTest, OptionReportsAlmntErrorOnlyForABadModeDigit) {
  struct Case {
    const char* value;
    std::vector<std::string> texts;
  };
  // A bad digit after a mode letter is reported twice, first by set_alignment and then by
  // parse_option. The other texts get the option's message alone, and job_error is set in both
  // cases.
  for (const Case& c :
       {Case{"D2", {"almnt error \n", "Alignmnt input error \n"}},
        Case{"H2", {"almnt error \n", "Alignmnt input error \n"}},
        Case{"X", {"Alignmnt input error \n"}}, Case{"212000", {"Alignmnt input error \n"}}}) {
    SCOPED_TRACE(c.value);
    fe.msgs.clear();
    cx.job.job_error = 0;
    EXPECT_EQ(parse_option(cx, 'L', c.value), -1);
    EXPECT_EQ(fe.texts(), c.texts);
    EXPECT_EQ(cx.job.job_error, -1);
  }
}

TEST_F(AlignmentTest, FullScreenTextsHaveNoLineEnd) {
  Context full(Program::romwriter);
  full.fe = &fe;
  EXPECT_EQ(set_alignment(full, "D2"), -1);
  EXPECT_EQ(fe.texts(), std::vector<std::string>{"almnt error"});
  fe.msgs.clear();
  // Listing the modes returns 1, which callers can tell from 0 for a change and -1 for a refusal.
  EXPECT_EQ(set_alignment(full, ""), 1);
  ASSERT_EQ(fe.msgs.size(), 8u);
  EXPECT_EQ(fe.msgs[0].first, "a: 8bit mpu   8bit  ");
}

TEST_F(AlignmentTest, EmptyTextListsTheModesAndChangesNothing) {
  ASSERT_EQ(set_alignment(cx, "E1"), 0);
  const JobParams before = cx.job;
  EXPECT_EQ(set_alignment(cx, ""), 1);
  EXPECT_EQ(fe.texts(),
            (std::vector<std::string>{
                "a: 8bit mpu   8bit  \n", "b: 16bit mpu  16bit rom \n",
                "c: 16bit mpu  16bit rom (invert) \n", "d0-1: 16bit mpu  8bit rom\n",
                "e0-1: 32bit mpu  16bit rom\n", "f0-1: 32bit mpu  16bit rom (invert)\n",
                "g0-3: 32bit mpu  8bit rom\n", "h0-2: 16bit mpu  8bit rom (to mem)\n"}));
  EXPECT_EQ(digits_of(cx.job).rd_pos, before.rd_pos);
  EXPECT_EQ(cx.job.almnt, before.almnt);
}

// The engine's mask arithmetic finds the position inside an element with
// elmnt_rd_msk, which is only right for sizes 1, 2 and 4.
TEST_F(AlignmentTest, ElementSizeThreeIsRefused) {
  // A size of 3 would give the mask 2, and position 1 & 2 is 0, so byte 1 would be taken for byte
  // 0.
  for (const char* input : {"131000", "113000", "133000", "232000"}) {
    SCOPED_TRACE(input);
    EXPECT_EQ(set_alignment(cx, input), -1);
  }
  // Calling derive_alignment directly shows that it makes this check itself and does not rely on
  // set_alignment having filtered the digits.
  JobParams j;
  j.rom_width = 1;
  j.elmnt_rd = 3;
  j.elmnt_wt = 1;
  EXPECT_EQ(derive_alignment(j), -1);
}

TEST(DeriveAlignment, RefusesZeroDigitsFromAStoredJob) {
  // A read element of 0 bytes would give a mask of -1, and a loop that steps by elements, such as
  // the one in run_forward, would not advance.
  JobParams j;  // all six digits 0, as a fresh romwriter_tty job
  EXPECT_EQ(derive_alignment(j), -1);
}

// Runs the forward mapping over a source byte sequence as the engine does:
// whole read elements, incomplete ones completed with holes.
std::vector<std::pair<int32_t, int16_t>> run_forward(const JobParams& j,
                                                     const std::vector<int16_t>& src) {
  std::vector<std::pair<int32_t, int16_t>> sink;
  const int32_t n = static_cast<int32_t>(src.size());
  for (int32_t e = 0; e * j.elmnt_rd < n; ++e) {
    // Bytes past the end of the source stay -1, so an incomplete last element produces holes
    // instead of stale data.
    std::array<int16_t, 4> rd{-1, -1, -1, -1};
    for (int32_t i = 0; i < j.elmnt_rd; ++i) {
      const int32_t s = e * j.elmnt_rd + i;
      if (s < n) rd[static_cast<std::size_t>(i)] = src[static_cast<std::size_t>(s)];
    }
    std::array<int16_t, 4> wt{};
    map_element(j, rd, wt);
    // Holes are kept in the result with their sink address, so the tests can see which addresses
    // get no data. With ofst_wt 0x100 and write elements of 1, element 1 lands at 0x101.
    for (int32_t k = 0; k < j.elmnt_wt; ++k)
      sink.emplace_back(element_sink_start(j, e) + k, wt[static_cast<std::size_t>(k)]);
  }
  return sink;
}

TEST_F(AlignmentTest, ForwardMappingWorkedExamples) {
  using Sink = std::vector<std::pair<int32_t, int16_t>>;
  // D1 reads pairs and keeps byte 1 of each: 0x11, 0x33 and 0x55 go to three consecutive sink
  // addresses.
  ASSERT_EQ(set_alignment(cx, "D1"), 0);
  EXPECT_EQ(run_forward(cx.job, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}),
            (Sink{{0, 0x11}, {1, 0x33}, {2, 0x55}}));

  ASSERT_EQ(set_alignment(cx, "E1"), 0);
  EXPECT_EQ(run_forward(cx.job, {0, 1, 2, 3, 4, 5, 6, 7}), (Sink{{0, 2}, {1, 3}, {2, 6}, {3, 7}}));

  ASSERT_EQ(set_alignment(cx, "C"), 0);
  EXPECT_EQ(run_forward(cx.job, {0x12, 0x34, 0x56, 0x78}),
            (Sink{{0, 0x34}, {1, 0x12}, {2, 0x78}, {3, 0x56}}));

  // H1 turns each source byte into a pair whose first byte is a hole, so the data lands on the odd
  // addresses.
  ASSERT_EQ(set_alignment(cx, "H1"), 0);
  EXPECT_EQ(run_forward(cx.job, {0xAA, 0xBB, 0xCC}),
            (Sink{{0, -1}, {1, 0xAA}, {2, -1}, {3, 0xBB}, {4, -1}, {5, 0xCC}}));

  ASSERT_EQ(set_alignment(cx, "G2"), 0);
  cx.job.ofst_wt = 0x100;
  EXPECT_EQ(run_forward(cx.job, {0, 1, 2, 3, 4, 5, 6, 7}), (Sink{{0x100, 2}, {0x101, 6}}));
}

TEST_F(AlignmentTest, InverseMappingUndoesTheForwardOne) {
  for (const char* mode :
       {"A", "B", "C", "D0", "D1", "E0", "E1", "F0", "F1", "G1", "G3", "H0", "H1"}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(set_alignment(cx, mode), 0);
    cx.job.ofst_wt = 0x40;
    std::vector<int16_t> src;
    // Each source byte holds its own position, so the value that reaches the sink is the very
    // offset sink_to_source must return. 32 is a multiple of every read size used here, so holes
    // come from the mode and not from a short last element.
    for (int16_t i = 0; i < 32; ++i) src.push_back(i);
    for (const auto& [w, unit] : run_forward(cx.job, src)) {
      if (unit < 0) {
        EXPECT_TRUE(sink_byte_is_hole(cx.job, w));
      } else {
        EXPECT_FALSE(sink_byte_is_hole(cx.job, w));
        EXPECT_EQ(sink_to_source(cx.job, w), unit) << "sink " << w;
      }
    }
  }
  ASSERT_EQ(set_alignment(cx, "D1"), 0);
  cx.job.ofst_wt = 0;
  // Sink byte 2 belongs to element 2, whose source starts at 2 * 2 = 4; almnt[0] is 1, which gives
  // 5.
  EXPECT_EQ(sink_to_source(cx.job, 2), 5);
}

TEST_F(AlignmentTest, InverseMappingBelowTheOffsetStaysInsideTheMap) {
  ASSERT_EQ(set_alignment(cx, "B"), 0);
  // Addresses below the offset give a negative distance. C++ rounds division towards zero, so -1 /
  // 2 is 0 and -1 % 2 is -1, and that remainder must not be used as an index.
  cx.job.ofst_wt = 0x10;
  // r = -1: k = -1 names no entry of almnt; treated as a hole, e = 0.
  EXPECT_TRUE(sink_byte_is_hole(cx.job, 0x0F));
  EXPECT_EQ(sink_to_source(cx.job, 0x0F), -1);
  EXPECT_EQ(sink_to_source(cx.job, 0x0E), -2 + 0);  // r = -2: k 0, e -1 -> -2 + almnt[0]
}

}  // namespace
}  // namespace rw

// ROMW_HEX_PATH names each path by its word; unset, empty or any other word
// (a path this build lacks, a word in capitals) leaves the processor's best
// path. "avx2" where the processor has no AVX2 is refused with its reason
// and leaves the best path it has.
#include "platform/hex_path_setting.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

TEST(HexPathSetting, EachWordForcesItsPathWhereTheProcessorRunsItAndAnyOtherLeavesTheBest) {
  const struct {
    const char* value;
    HexPath best;
    HexPath path;
    bool refused;
  } cases[] = {
      {"scalar", HexPath::avx2, HexPath::scalar, false},
      {"scalar", HexPath::sse2, HexPath::scalar, false},
      {"sse2", HexPath::avx2, HexPath::sse2, false},
      {"avx2", HexPath::avx2, HexPath::avx2, false},
      // A processor without AVX2 refuses it (not run anyway, an illegal instruction).
      {"avx2", HexPath::sse2, HexPath::sse2, true},
      {nullptr, HexPath::avx2, HexPath::avx2, false},
      {nullptr, HexPath::sse2, HexPath::sse2, false},
      {"", HexPath::avx2, HexPath::avx2, false},
      {"AVX2", HexPath::sse2, HexPath::sse2, false},
      {"avx512", HexPath::avx2, HexPath::avx2, false},
      {"scalar ", HexPath::sse2, HexPath::sse2, false},
  };
  for (const auto& c : cases) {
    const std::string what = c.value != nullptr ? c.value : "(unset)";
    const HexPathChoice choice = hex_path_named(c.value, c.best);
    EXPECT_EQ(choice.path, c.path) << what;
    if (c.refused) {
      EXPECT_NE(choice.refusal.find("ROMW_HEX_PATH=avx2"), std::string::npos) << choice.refusal;
      EXPECT_NE(choice.refusal.find("no AVX2"), std::string::npos) << choice.refusal;
      EXPECT_NE(choice.refusal.find("sse2 path"), std::string::npos) << choice.refusal;
    } else {
      EXPECT_EQ(choice.refusal, "") << what;
    }
  }
}

// The best path is the processor's own: AVX2 exactly where it has AVX2.
TEST(HexPathSetting, TheBestPathIsAvx2ExactlyWhereTheProcessorHasIt) {
#if defined(__x86_64__) || defined(__i386__)
  const bool has_avx2 = __builtin_cpu_supports("avx2");
#else
  const bool has_avx2 = false;
#endif
  EXPECT_EQ(best_hex_path(), has_avx2 ? HexPath::avx2 : HexPath::sse2);
}

}  // namespace
}  // namespace rw

// ROMW_HEX_PATH names each path by its word; unset, empty or any other word
// (a path this build lacks, a word in capitals) leaves the default.
#include "platform/hex_path_setting.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

TEST(HexPathSetting, EachWordForcesItsPathAndAnyOtherLeavesTheDefault) {
  const struct {
    const char* value;
    HexPath fallback;
    HexPath path;
  } cases[] = {
      {"scalar", HexPath::sse2, HexPath::scalar}, {"sse2", HexPath::scalar, HexPath::sse2},
      {nullptr, HexPath::sse2, HexPath::sse2},    {nullptr, HexPath::scalar, HexPath::scalar},
      {"", HexPath::scalar, HexPath::scalar},     {"avx2", HexPath::scalar, HexPath::scalar},
      {"SSE2", HexPath::scalar, HexPath::scalar}, {"scalar ", HexPath::sse2, HexPath::sse2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hex_path_named(c.value, c.fallback), c.path)
        << (c.value != nullptr ? c.value : "(unset)");
  }
}

}  // namespace
}  // namespace rw

/*
 * Turns a mantissa index and a decade index into menu texts, the written width and the board
 * timer's code, all by lookup in constant tables. Each function checks its indices first and
 * answers those outside the lists with question marks or -1, so no table is read out of bounds.
 * Nothing here keeps state.
 */
#include "core/device/pulse_width.h"

#include <array>

namespace rw {

namespace {

constexpr std::array<std::string_view, kTpalsCount> kTpalsTexts{" 1   ", " 1.5 ", " 2   ", " 2.5 ",
                                                                " 3   ", " 5   ", " 6   "};

// The zeros and unit that follow the mantissa: 2 with "00us " is 200us, and 1.5 with "0us  " is
// 15us, as kWidthTexts writes them out.
constexpr std::array<std::string_view, kKpalsCount> kKpalsTexts{"us   ", "0us  ", "00us ", "ms   ",
                                                                "0ms  ", "00ms ", "s    ", "0s   "};

// Index kpals x 7 + tpals.
constexpr std::array<std::string_view, kTpalsCount * kKpalsCount> kWidthTexts{
    "1us   ", "1.5us ", "2us   ", "2.5us ", "3us   ", "5us   ", "6us   ", "10us  ",
    "15us  ", "20us  ", "25us  ", "30us  ", "50us  ", "60us  ", "100us ", "150us ",
    "200us ", "250us ", "300us ", "500us ", "600us ", "1ms   ", "1.5ms ", "2ms   ",
    "2.5ms ", "3ms   ", "5ms   ", "6ms   ", "10ms  ", "15ms  ", "20ms  ", "25ms  ",
    "30ms  ", "50ms  ", "60ms  ", "100ms ", "150ms ", "200ms ", "250ms ", "300ms ",
    "500ms ", "600ms ", "1s    ", "1.5s  ", "2s    ", "2.5s  ", "3s    ", "5s    ",
    "6s    ", "10s   ", "15s   ", "20s   ", "25s   ", "30s   ", "50s   ", "60s   ",
};

// The timer's mantissa codes: 1, 1.5, 2, 2.5, 3 take 2-6, 5 takes 1, 6 takes 7.
constexpr std::array<int, kTpalsCount> kMantissaCode{2, 3, 4, 5, 6, 1, 7};

}  // namespace

bool pulse_width_valid(int tpals, int kpals) {
  return tpals >= 0 && tpals < kTpalsCount && kpals >= 0 && kpals < kKpalsCount;
}

std::string_view tpals_text(int tpals) {
  if (tpals < 0 || tpals >= kTpalsCount) return "?    ";
  return kTpalsTexts[static_cast<std::size_t>(tpals)];
}

std::string_view kpals_text(int kpals) {
  if (kpals < 0 || kpals >= kKpalsCount) return "?    ";
  return kKpalsTexts[static_cast<std::size_t>(kpals)];
}

std::string_view pulse_width_text(int tpals, int kpals) {
  if (!pulse_width_valid(tpals, kpals)) return "??????";
  return kWidthTexts[static_cast<std::size_t>(kpals * kTpalsCount + tpals)];
}

int16_t pulse_code_of(int tpals, int kpals) {
  if (!pulse_width_valid(tpals, kpals)) return -1;
  // 5ms (tpals 5, kpals 3) gives 3 x 16 + 2 x 1 = 50. The doubled mantissa code is at most 14, so
  // it stays below the 16 of the next decade.
  return static_cast<int16_t>(kpals * 16 + 2 * kMantissaCode[static_cast<std::size_t>(tpals)]);
}

}  // namespace rw

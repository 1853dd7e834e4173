// The programming pulse width of a device definition: a mantissa (tpals
// 0-6) times a decade (kpals 0-7), its menu and display texts and the code
// the board's pulse timer takes for it.
#pragma once

#include <cstdint>
#include <string_view>

namespace rw {

inline constexpr int kTpalsCount = 7;
inline constexpr int kKpalsCount = 8;

bool pulse_width_valid(int tpals, int kpals);

// Menu texts of 5 characters: " 1   " ... " 6   " and "us   " ... "0s   ".
std::string_view tpals_text(int tpals);
std::string_view kpals_text(int kpals);

// The width written with its unit, 6 characters ("1us   ", "50ms  ", "60s   ");
// "??????" for indices outside the lists.
std::string_view pulse_width_text(int tpals, int kpals);

// Timer code kpals x 16 + 2 x m(tpals); -1 for indices outside the lists.
int16_t pulse_code_of(int tpals, int kpals);

}  // namespace rw
